// hscplay's command line: the module, how long to play it, and the recordings.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "app/common_options.h"
#include "app/hscplay/playback.h"

namespace host {

struct HscplayCommandLine {
    std::string path;  // the module file
    std::vector<uint8_t> module;
    PlaybackOptions playback;
};

// Parses, loads the module and checks the outputs; the run goes ahead only when
// the module is one and every output can be written.
ParseOutcome ParseHscplayCommandLine(CLI::App& app, int argc, char** argv, HscplayCommandLine* line);

}  // namespace host
