// Where the system timer's ticks fall on the FM card's sample clock. The 8253
// divides its 1193182 Hz input by 65536, so a tick lasts 65536 / 1193182 s, not a
// whole number of samples at any audio rate: tick n (n from 1, counted from the
// card's first sample) falls on the first sample at or after its time,
// ceil(n * rate * 65536 / 1193182). Kept as an exact integer accumulator so
// that no rounding builds up, however long the card runs.
#pragma once

#include <cstdint>

#include "hw/model/virtual_clock.h"

namespace hw::model {

// The sample that tick `tick` falls on, straight from the definition.
inline constexpr uint64_t TickSample(uint64_t tick, uint64_t sample_rate_hz) {
    return (tick * sample_rate_hz * PitDivisor + PitInputClockHz - 1) / PitInputClockHz;
}

class TimerSchedule {
public:
    explicit constexpr TimerSchedule(uint64_t sample_rate_hz)
        : step_whole_(sample_rate_hz * PitDivisor / PitInputClockHz),
          step_fraction_(sample_rate_hz * PitDivisor % PitInputClockHz) {}

    // Ticks that have fallen so far.
    uint64_t ticks() const { return ticks_; }

    // The sample the next tick falls on.
    uint64_t next_tick_sample() const { return next_whole_ + (next_fraction_ != 0 ? 1 : 0); }

    // The next tick has fallen: move on to the one after it.
    void Advance() {
        ++ticks_;
        next_whole_ += step_whole_;
        next_fraction_ += step_fraction_;
        if (next_fraction_ >= PitInputClockHz) {
            next_fraction_ -= PitInputClockHz;
            ++next_whole_;
        }
    }

private:
    uint64_t step_whole_;     // floor(rate * 65536 / 1193182): whole samples a tick
    uint64_t step_fraction_;  // the rest, in 1/1193182ths of a sample
    uint64_t ticks_ = 0;
    // Time of the next tick in samples: next_whole_ + next_fraction_ / 1193182.
    uint64_t next_whole_ = step_whole_;
    uint64_t next_fraction_ = step_fraction_;
};

}  // namespace hw::model
