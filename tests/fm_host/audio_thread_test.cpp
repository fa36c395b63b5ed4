// The show's thread starts and stops the song, pauses the music and steers the
// card at every retrace while the sound device's thread renders the card
// (SDL's dummy device, which asks for samples in real time). Run under
// ThreadSanitizer by `make test-thread`: no access of the one may race with
// the other.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <thread>

#include "hw/model/fm/fm_setup.h"
#include "hw/model/fm/installed_card.h"
#include "hw/model/run_control.h"
#include "hw/music.h"
#include "tests/fm_host/test_module.h"

namespace hw::model {
namespace {

TEST(AudioThread, SongCallsPauseAndRetracesAreSafeAgainstTheCallback) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FmOptions options;
    options.realtime_audio = true;
    options.emulator = "satoh";  // the quickest: more callbacks in the time
    std::string error;
    ASSERT_TRUE(InstallFmCard(options, &error)) << error;
    ASSERT_TRUE(TheInstalledCard().audio.is_open());
    const std::vector<uint8_t> module = MakeTestModule();
    const uint64_t first = TheInstalledCard().audio.source_samples();
    for (int round = 0; round < 60; ++round) {
        hw::StartSong(module.data(), static_cast<uint16_t>(module.size()));
        for (int frame = 0; frame < 3; ++frame) {
            hw::model::Run().EndFrame();
            hw::model::Run().BeginFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (round % 10 == 5) PauseMusic(true);
        hw::StopSong();
        if (round % 10 == 5) PauseMusic(false);
    }
    EXPECT_GT(TheInstalledCard().audio.source_samples(), first) << "the callback ran meanwhile";
    TheInstalledCard().audio.Close();
}

}  // namespace
}  // namespace hw::model
