// The music stays in step with the picture over an hour, measured on the
// virtual clock: a sound device whose crystal runs off by up to 500 ppm (or, as
// SDL's dummy device does, several per cent) takes a buffer of 1024 samples at
// a time, the resampler takes the card's samples in blocks of 256 at the ratio
// the lock trims, and display frames come at the text mode's exact 70.086 Hz.
// After an hour of such time the card's timer ticks and the display frames
// agree with their two rates to within a tick.
#include <gtest/gtest.h>

#include <cmath>

#include "front/frame_lock.h"
#include "hw/model/fm/fm_card.h"
#include "hw/model/fm/timer_schedule.h"
#include "hw/model/virtual_clock.h"

namespace hw::model {
namespace {

constexpr double DeviceRateHz = 48000;
constexpr double DeviceBufferSamples = 1024;
constexpr double PullBlockSamples = 256;

struct Outcome {
    double tick_error;  // card ticks less the ticks the frames call for
    double widest_trim;
    int moves;
};

// An hour of a device `ppm` fast (negative: slow) against the frames.
Outcome RunAnHour(double ppm, bool locked) {
    const double seconds = 3600;
    const double callback_period = DeviceBufferSamples / (DeviceRateHz * (1 + ppm * 1e-6));
    const double frame_period = 1 / TextFrame.rate_hz();
    const double nominal_ratio = FmCard::SampleRateHz / DeviceRateHz;
    front::FrameLock lock(FmCard::SampleRateHz, DeviceBufferSamples * nominal_ratio);
    double speed = 1, taken = 0, widest = 0;
    int moves = 0;
    uint64_t card_samples = 0;  // taken from the card in whole blocks
    uint64_t frame = 0;
    double next_callback = 0, next_frame = frame_period;
    while (std::min(next_callback, next_frame) < seconds) {
        if (next_callback <= next_frame) {
            taken += DeviceBufferSamples * nominal_ratio * speed;
            while (double(card_samples) < taken) card_samples += uint64_t(PullBlockSamples);
            next_callback += callback_period;
        } else {
            ++frame;
            front::FrameLock::Steer steer =
                lock.OnRetrace(SamplesBeforeFrame(frame, TextFrame, FmCard::SampleRateHz), card_samples);
            if (locked) {
                speed = steer.speed;
                // The device skips or holds the card's samples at its next request.
                taken += double(steer.move);
                card_samples += uint64_t(steer.move);
                moves += steer.move != 0;
            }
            widest = std::max(widest, std::abs(speed - 1));
            next_frame += frame_period;
        }
    }
    TimerSchedule timer(FmCard::SampleRateHz);
    while (timer.next_tick_sample() <= card_samples) timer.Advance();
    const double ticks_per_frame = double(PitInputClockHz) / double(PitDivisor) / TextFrame.rate_hz();
    return {double(timer.ticks()) - double(frame) * ticks_per_frame, widest, moves};
}

TEST(FrameLock, AfterAnHourTicksAndFramesAgreeWithinATick) {
    for (double ppm : {-500.0, -50.0, 0.0, 50.0, 500.0}) {
        Outcome outcome = RunAnHour(ppm, true);
        EXPECT_LE(std::abs(outcome.tick_error), 1.0) << ppm << " ppm";
        EXPECT_LE(outcome.widest_trim, 0.002) << ppm << " ppm: the trim stays under 3.5 cents";
        EXPECT_EQ(outcome.moves, 0) << ppm << " ppm: a real crystal never needs the music moved";
        std::printf("%+6.0f ppm: card ticks - frame ticks = %+.3f after an hour, widest trim %.5f%%\n", ppm,
                    outcome.tick_error, 100 * outcome.widest_trim);
    }
    // A device that keeps no time: the music is moved now and then, and stays
    // within two ticks (the smoothing lags a drift this fast by about a tick).
    for (double ppm : {-56000.0, 30000.0}) {
        Outcome outcome = RunAnHour(ppm, true);
        EXPECT_LE(std::abs(outcome.tick_error), 2.0) << ppm << " ppm";
        EXPECT_GT(outcome.moves, 0) << ppm << " ppm";
        std::printf("%+6.0f ppm: card ticks - frame ticks = %+.3f after an hour, %d moves\n", ppm, outcome.tick_error,
                    outcome.moves);
    }
}

TEST(FrameLock, WithoutItA50PpmDeviceDriftsByTicks) {
    // 50 ppm of an hour at 18.2 ticks a second: 3.3 ticks.
    EXPECT_GT(std::abs(RunAnHour(50, false).tick_error), 2.0);
}

}  // namespace
}  // namespace hw::model
