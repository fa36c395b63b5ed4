// The options of the programs' live front ends and recordings: the window
// (--fullscreen, --scale N, --pacing-log PATH, --close-at-end), the other
// presenters a program can be shown on (--terminal), --record FILE with what
// it holds (--lossless, --from F, --end-hold S, --loop-cycle), and the window
// a screensaver gives (--root, --window-id ID, XSCREENSAVER_WINDOW).
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <set>
#include <string>

#include "app/shows/show_profile.h"
#include "front/sdl/foreign_window.h"
#include "output/video_recording.h"

namespace app {

struct FrontEndOptions {
    bool fullscreen = false;
    int scale = 0;  // 0: what fits the screen
    std::string pacing_log;
    bool close_at_end = false;
    std::string record;
    bool lossless = false;        // an .mp4 made exact
    uint32_t from = 1;            // the first display frame recorded
    double end_hold_seconds = 3;  // how long a recording holds the screen DOS leaves
    bool loop_cycle = false;      // one seamless cycle of the show
    std::set<std::string> presenters;  // the presenters' options given (--terminal)
    // A screensaver's window to draw into: --window-id, else XSCREENSAVER_WINDOW
    // (xscreensaver's window for its hack), else the root window with --root.
    front::ForeignWindow screensaver_window;
};

void AddFrontEndOptions(CLI::App& app, FrontEndOptions& options, const ShowProfile& profile);

// What the options ask of a recording that cannot be: a name that is not a kind
// of recording, or --lossless where the kind cannot be exact.
base::Status CheckRecordingOptions(const FrontEndOptions& options);

// --help's closing text for a program with a window: the window's keys, then
// `program_keys` (what the program's own keys do), `notes` and the examples.
std::string WindowHelpFooter(const std::string& program_keys, const std::string& notes, const std::string& examples);

// An X window id as xscreensaver and xwininfo write it: 0x and hexadecimal
// digits, or decimal; not 0, at most 32 bits.
bool ParseWindowId(const std::string& text, uint64_t* id);

// The recording's settings from the options, for a run whose frame limit is
// `last_frame` (0: none); headless runs on a terminal show a progress line.

output::RecordingSettings RecordingSettingsFor(const FrontEndOptions& options, const ShowProfile& profile,
                                               bool headless, uint64_t last_frame);

}  // namespace app
