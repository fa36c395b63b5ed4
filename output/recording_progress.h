// How far a recording made headless is, on a terminal: a status line on standard
// error (base/messages.h), drawn again at most ten times a second, as
//     recording intro.mp4 [#########...........]  45%  2061/4573 frames  3.1x real time  0:11 left
// or, where the run's length is not known, the frames and the speed alone.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace output {

// The line's text after `frames` of `total_frames` (0: not known), `seconds`
// into the recording, for frames shown at `frame_rate_hz`.
std::string ProgressText(const std::string& name, uint64_t frames, uint64_t total_frames, double seconds,
                         double frame_rate_hz);

class RecordingProgress {
public:
    RecordingProgress(std::string name, uint64_t total_frames, double frame_rate_hz);

    // `frames` are recorded.
    void Update(uint64_t frames);
    // The recording is over: the line goes.
    void Clear();

private:
    std::string name_;
    uint64_t total_frames_;
    double frame_rate_hz_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point shown_;
};

}  // namespace output
