// The window's pacing, a line a display frame: "F DUE_US PRESENTED_US", the frame's
// number, when it was due and when it reached the screen, in microseconds from the
// first retrace the window saw. Presented minus due is the frame's lateness.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "base/atomic_file.h"

namespace output {

class PacingLog {
public:
    using Clock = std::chrono::steady_clock;

    bool Open(const std::string& path, std::string* error);
    bool is_open() const { return file_.is_open(); }
    void Record(uint64_t frame, Clock::time_point due, Clock::time_point presented, Clock::time_point origin);
    // Puts the log in place; false, with `error` set, if it cannot be.
    bool Commit(std::string* error);

private:
    base::AtomicFile file_;
    std::string pending_;
    bool failed_ = false;
    std::string error_;
};

}  // namespace output
