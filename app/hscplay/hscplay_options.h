// hscplay's command line: the module, how long to play it, the recordings, and
// --info, which prints the module's summary instead of playing.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "app/hscplay/playback.h"
#include "app/hscplay/song_summary.h"
#include "base/command_line.h"

namespace app {

struct HscplayCommandLine {
    std::string path;  // the module file: FILE, else what it was set to before the parse
    std::vector<uint8_t> module;
    PlaybackOptions playback;
    SongSummary summary;  // of as many passes as --loops asks (one by default)
    bool info = false;    // --info: print the summary instead of playing
};

// Parses, loads the module and checks the outputs; the run goes ahead only when
// the module is one and every output can be written (with `info` set, to print
// the summary).
base::ParseOutcome ParseHscplayCommandLine(CLI::App& app, int argc, char** argv, HscplayCommandLine* line);

}  // namespace app
