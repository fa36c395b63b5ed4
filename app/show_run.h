// A show run natively, as its command line asks: the outputs (dumps, shots,
// trace, the card's WAV and OPL log, a video), the FM card and its sound, and
// the live front end, wired in one place for every program, then the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/common_options.h"
#include "app/front_end_options.h"
#include "app/shows/show_profile.h"
#include "output/card_recorder.h"

namespace app {

// The FM card's options (a program whose profile has a card).
struct CardOptions {
    bool no_sound = false;      // no card answers
    std::string emulator;       // empty: the default
    std::string song_path;      // empty: the program's own song
    std::vector<uint8_t> song;  // the module read from song_path
    bool sound = false;         // --sound: on the sound device in a screensaver's window too
    output::CardFiles files;    // --wav, --rate, --opl-log, --dro
};

struct ShowRun {
    CommonOptions common;
    FrontEndOptions front_end;
    std::vector<uint32_t> key_at;  // --esc-at, --key-at
    bool key_held = false;         // --esc-hold
    std::string trace;             // --trace
    CardOptions card;
};

// Runs `profile`'s program as `run` asks. A run that cannot start ends the
// process with one line and exit code 2; else the program's end ends it.
[[noreturn]] void RunShow(const ShowProfile& profile, const ShowRun& run);

}  // namespace app
