#include "app/hscplay/play_live.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/hscplay/progress_line.h"
#include "hw/host/present/sdl_audio.h"
#include "hw/host/process_end.h"

namespace host {

int PlayLive(Playback& playback) {
    using Clock = std::chrono::steady_clock;
    constexpr auto ShowEvery = std::chrono::milliseconds(50);
    // What the device still holds when the card has made its last sample.
    constexpr auto DrainTime = std::chrono::milliseconds(150);

    SdlAudio audio;
    std::string error;
    bool sounding = audio.Open(
        FmCard::SampleRateHz,
        [&playback](int16_t* out, size_t count) {
            size_t made = playback.Render(out, count);
            std::memset(out + made, 0, (count - made) * sizeof *out);
        },
        &error);
    if (!sounding) std::fprintf(stderr, "hscplay: %s; playing silently\n", error.c_str());

    const Clock::time_point start = Clock::now();
    {
        ProgressLine line;
        while (!playback.finished() && CaughtStopSignal() == 0) {
            std::this_thread::sleep_for(ShowEvery);
            if (!sounding) {
                // No device asks for samples: the card keeps time with the clock.
                double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                uint64_t due = static_cast<uint64_t>(seconds * FmCard::SampleRateHz);
                uint64_t made = playback.status().samples;
                if (due > made) playback.Render(nullptr, static_cast<size_t>(due - made));
            }
            line.Show(ProgressText(playback.status(), playback.end_sample()));
        }
        if (sounding && playback.finished()) std::this_thread::sleep_for(DrainTime);
    }
    audio.Close();
    if (!playback.Finish(&error)) {
        std::fprintf(stderr, "hscplay: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace host
