// A live front end's pacing, a line a display frame: "F DUE_US PRESENTED_US", the
// frame's number, when it was due and when it reached the screen, in microseconds
// from the first retrace the front end saw. Presented minus due is the frame's
// lateness. The live show hands it each frame it shows; the file is put in place
// when the run ends (add it after the live show), and a failure ends the run
// with exit code 1.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "base/atomic_file.h"
#include "hw/model/run_control.h"

namespace output {

class PacingLog : public hw::model::RunObserver {
public:
    using Clock = std::chrono::steady_clock;

    base::Status Open(const std::string& path);
    bool is_open() const { return file_.is_open(); }
    void Record(uint64_t frame, Clock::time_point due, Clock::time_point presented, Clock::time_point origin);
    // Puts the log in place.
    base::Status Commit();

    void OnEnd(bool by_itself) override;

private:
    base::AtomicFile file_;
    std::string pending_;
    base::Status failure_;  // the first write that failed
};

}  // namespace output
