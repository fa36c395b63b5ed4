// The one status line hscplay keeps up to date on stderr: the song's position and
// row, the time played and, when the end is known, how far along it is.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "app/hscplay/playback.h"

namespace host {

std::string ProgressText(const PlaybackStatus& status, uint64_t end_sample);

class ProgressLine {
public:
    // On a terminal the line is rewritten in place and the cursor hidden meanwhile;
    // elsewhere a plain line is written at most once a second.
    ProgressLine();
    ~ProgressLine();  // ends the line and shows the cursor again

    void Show(const std::string& text);

private:
    bool terminal_;
    size_t shown_ = 0;
    bool any_ = false;
    std::chrono::steady_clock::time_point last_plain_;
};

}  // namespace host
