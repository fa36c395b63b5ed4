// The title card's command line: the common options, the key presses it
// schedules, the FM card's recordings, the song and the emulator, the front
// ends, and the ANSI art exports.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "app/show_run.h"
#include "base/command_line.h"

namespace app {

struct TitleCardOptions {
    ShowRun run;
    std::string ansi_path;
    std::string ansi_cycle_folder;
};

// Declares the card's options on `app` (for the parse, and for the manual).
void AddTitleCardOptions(CLI::App& app, TitleCardOptions& options);

// Parses the command line and reads the --song module.
base::ParseOutcome ParseTitleCardOptions(CLI::App& app, TitleCardOptions& options, int argc, char** argv);

}  // namespace app
