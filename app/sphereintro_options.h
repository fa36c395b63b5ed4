// The sphere intro's command line: the common options, the ESC presses it
// schedules, its frame trace and its front ends.
#pragma once

#include <CLI/CLI.hpp>

#include "app/show_run.h"
#include "base/command_line.h"

namespace app {

// Declares the intro's options on `app` (for the parse, and for the manual).
void AddIntroOptions(CLI::App& app, ShowRun& run);

base::ParseOutcome ParseIntroOptions(CLI::App& app, ShowRun& run, int argc, char** argv);

}  // namespace app
