// The one status line hscplay keeps up to date: live, on standard output, the
// song's order position, pattern, row and speed, the time played and the
// length; rendering, on standard error, how far along the render is.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/hscplay/playback.h"

namespace app {

// What the listener has changed, for the live line.
struct ListenerState {
    bool paused = false;
    uint16_t muted = 0;  // bit c: channel c muted
};

// "pos 02 pat 01 row 17 speed 2  0:12.3 / 0:35.2": the total is the end when
// there is one, else the length of a pass.
std::string LiveText(const PlaybackStatus& status, uint64_t total_samples, bool total_is_end,
                     const ListenerState& listener);
std::string ProgressText(const PlaybackStatus& status, uint64_t end_sample);

class ProgressLine {
public:
    // On a terminal the line is rewritten in place (the caller hides the cursor
    // meanwhile: terminal_session.h); elsewhere a plain line is written at most
    // once a second, with no control codes.
    explicit ProgressLine(FILE* stream);
    ~ProgressLine();  // ends the line

    void Show(const std::string& text);

private:
    FILE* stream_;
    bool terminal_;
    size_t shown_ = 0;
    bool any_ = false;
    std::chrono::steady_clock::time_point last_plain_;
};

}  // namespace app
