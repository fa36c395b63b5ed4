// The show's thread starts and stops the song, pauses the music and steers the
// card at every retrace while the sound device's thread renders the card
// (SDL's dummy device, which asks for samples in real time). Run under
// ThreadSanitizer by `make test-thread`: no access of the one may race with
// the other.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <thread>

#include "front/card_sound.h"
#include "front/sdl/sdl_audio.h"
#include "hw/model/fm/installed_card.h"
#include "hw/model/run_control.h"
#include "hw/music.h"
#include "tests/fm_host/test_module.h"

namespace hw::model {
namespace {

TEST(AudioThread, SongCallsPauseAndRetracesAreSafeAgainstTheCallback) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    InstallFmCard({.answers = true, .emulator = FindOplEmulator("satoh"), .song = {}});  // the quickest: more callbacks
    front::SdlAudio device;
    front::CardSound sound(TheInstalledCard(), device, TextFrame);
    base::Status opened = sound.Open();
    ASSERT_TRUE(opened) << opened.problem();
    hw::model::Run().AddObserver(&sound);
    const std::vector<uint8_t> module = MakeTestModule();
    hw::model::Run().EndFrame();
    hw::model::Run().BeginFrame();  // the first retrace starts the device
    const uint64_t first = device.source_samples();
    for (int round = 0; round < 60; ++round) {
        hw::StartSong(module.data(), static_cast<uint16_t>(module.size()));
        for (int frame = 0; frame < 3; ++frame) {
            hw::model::Run().EndFrame();
            hw::model::Run().BeginFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (round % 10 == 5) sound.Pause(true);
        hw::StopSong();
        if (round % 10 == 5) sound.Pause(false);
    }
    EXPECT_GT(device.source_samples(), first) << "the callback ran meanwhile";
    device.Close();
}

}  // namespace
}  // namespace hw::model
