// When each retrace of a live run is due, by a steady clock, whatever the host's
// monitor does: retrace n is due at the time of the first retrace plus
// (n - first) frame periods, worked out exactly from the dot clock so no rounding
// piles up over a long run. A frame that comes late is not waited for and the
// next ones keep their due times (the program catches up); the pacing never
// restarts from "now". A pause moves every later due time on by the time the
// pause lasted.
//
// Use:
//     FramePacer pacer(GraphicsFrame);
//     if (!pacer.started()) pacer.Start(frame, clock.Now());
//     clock.WaitUntil(pacer.Due(frame));
//     pacer.Resume(paused_for);          // after a pause
#pragma once

#include <chrono>
#include <cstdint>

#include "front/clock.h"
#include "hw/model/virtual_clock.h"

namespace front {

class FramePacer {
public:
    using TimePoint = Clock::TimePoint;

    explicit FramePacer(hw::model::FramePeriod period) : period_(period) {}

    bool started() const { return started_; }
    void Start(uint64_t frame, TimePoint now);
    // When retrace `frame` is due; frames before the first one are due at the start.
    TimePoint Due(uint64_t frame) const;
    // The run was paused for `paused_for`: every frame from now on is due that much later.
    void Resume(Clock::Duration paused_for) { first_due_ += paused_for; }
    // When the first frame was due, pauses or not: the origin of logged times.
    TimePoint started_at() const { return started_at_; }

    // `frames` display frames as a duration, exact to the nanosecond (rounded down once) for any run.
    static std::chrono::nanoseconds FramesDuration(uint64_t frames, hw::model::FramePeriod period);

private:
    hw::model::FramePeriod period_;
    bool started_ = false;
    uint64_t first_frame_ = 0;
    TimePoint first_due_;
    TimePoint started_at_;
};

}  // namespace front
