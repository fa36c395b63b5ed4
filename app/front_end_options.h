// The options of the programs' live front ends and video recordings: the window
// (--fullscreen, --scale N, --pacing-log PATH, --close-at-end), the other
// presenters a program can be shown on (--terminal), --record FILE.mkv, and the
// window a screensaver gives (--root, --window-id ID, XSCREENSAVER_WINDOW).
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
    std::set<std::string> presenters;  // the presenters' options given (--terminal)
    // A screensaver's window to draw into: --window-id, else XSCREENSAVER_WINDOW
    // (xscreensaver's window for its hack), else the root window with --root.
    front::ForeignWindow screensaver_window;
};

void AddFrontEndOptions(CLI::App& app, FrontEndOptions& options, const ShowProfile& profile);

// --help's closing text for a program with a window: the window's keys, then
// `program_keys` (what the program's own keys do), `notes` and the examples.
std::string WindowHelpFooter(const std::string& program_keys, const std::string& notes, const std::string& examples);

// An X window id as xscreensaver and xwininfo write it: 0x and hexadecimal
// digits, or decimal; not 0, at most 32 bits.
bool ParseWindowId(const std::string& text, uint64_t* id);

// The recording's settings from the options, for a run that ends after
// `total_frames` (0: not known); headless runs on a terminal show a progress bar.
output::RecordingSettings RecordingSettingsFor(const FrontEndOptions& options, const ShowProfile& profile,
                                               bool headless, uint64_t total_frames);

}  // namespace app
