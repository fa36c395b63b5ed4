// When each display frame is due on a steady clock: retrace n is due at the time of
// the first retrace plus (n - first) frame periods, worked out exactly from the
// dot clock so no rounding piles up over a long run. A frame that comes late is
// shown at once and the next ones keep their due times (the program catches up);
// the pacing never restarts from "now". A pause moves every later due time on by
// the time the pause lasted.
//
// Use:
//     FramePacer pacer(GraphicsFrame);
//     pacer.Start(frame, now);            // the first retrace the window sees
//     sleep_until(pacer.Due(frame + 1));
//     pacer.Resume(paused_for);
#pragma once

#include <chrono>
#include <cstdint>

#include "hw/host/virtual_clock.h"

namespace host {

// The length of `frames` display frames, to the nanosecond (rounded down).
std::chrono::nanoseconds FramesDuration(uint64_t frames, FramePeriod period);

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(FramePeriod period) : period_(period) {}

    bool started() const { return started_; }
    void Start(uint64_t frame, Clock::time_point now);
    // When retrace `frame` is due; frames before the first one are due at the start.
    Clock::time_point Due(uint64_t frame) const;
    // The run was paused for `paused_for`: every frame from now on is due that much later.
    void Resume(Clock::duration paused_for) { first_due_ += paused_for; }
    // When the first frame was due, pauses or not: the origin of logged times.
    Clock::time_point started_at() const { return started_at_; }

private:
    FramePeriod period_;
    bool started_ = false;
    uint64_t first_frame_ = 0;
    Clock::time_point first_due_;
    Clock::time_point started_at_;
};

}  // namespace host
