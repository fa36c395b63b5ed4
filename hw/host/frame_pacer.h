// Paces a live run at the modelled display's frame rate by a monotonic clock: retrace n
// is due one frame period after retrace n - 1, whatever the host's monitor does.
#pragma once

#include <chrono>
#include <cstdint>

#include "hw/host/virtual_clock.h"

namespace host {

class FramePacer {
public:
    explicit FramePacer(FramePeriod period) : period_(period) {}

    // Sleeps until retrace `frame` is due. The first call starts the count; a run that
    // has fallen far behind (a stalled machine) starts it again from now instead of
    // racing to catch up.
    void WaitUntilDue(uint64_t frame);

    // `frames` display frames as a duration, exact to the nanosecond for any run.
    static std::chrono::nanoseconds FramesDuration(uint64_t frames, FramePeriod period);

private:
    FramePeriod period_;
    bool started_ = false;
    uint64_t base_frame_ = 0;
    std::chrono::steady_clock::time_point base_time_;
};

}  // namespace host
