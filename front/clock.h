// The time a live front end paces by: a steady clock and a way to wait on it.
// The live show asks it only for the present and to wait until a due time, so a
// test can hand it a clock of its own that waits without sleeping, and the web
// page one that lets the browser run meanwhile.
#pragma once

#include <chrono>

namespace front {

class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    virtual ~Clock() = default;
    virtual TimePoint Now() = 0;
    // Waits until `due` (not at all when it has passed). Returns how long the
    // front end was away meanwhile: time in which it could show nothing (a
    // page the browser did not draw), which counts as a pause; zero otherwise.
    virtual Duration WaitUntil(TimePoint due) = 0;
};

// The host's steady clock: sleeps until the due time.
class SteadyClock : public Clock {
public:
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
    Duration WaitUntil(TimePoint due) override;
};

}  // namespace front
