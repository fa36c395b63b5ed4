// The one way every main of this project (the programs, hscplay and the build's
// tools) reads its command line: --help gives the help for standard output and
// exit code 0 (--version, where a main adds it, its name and version); a bad
// command line gives one line "problem (see --help)" and exit code 2, before
// anything is written. Nothing here prints or exits: the main does, with what
// the outcome says (app/exit.h for the programs, Conclude for the tools).
#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "base/status.h"

namespace base {

// Exit code for a command line that cannot be run.
inline constexpr int UsageExitCode = 2;

// What reading a command line came to: the run goes ahead; or the process ends
// with exit code 0 after `text` (--help, --version) reaches standard output; or
// with UsageExitCode after `problem` is said on standard error.
struct ParseOutcome {
    bool run = true;
    std::string text;
    Status problem;
};

// Parses the command line into the options `app` declares.
ParseOutcome ParseArguments(CLI::App& app, int argc, char** argv);

// The outcome of a usage problem found after the parse.
ParseOutcome UsageProblem(Status problem);

// --version: the outcome's text becomes "name VERSION".
void AddVersionFlag(CLI::App& app);

// Prints what `outcome` asks for (the problem through PrintMessage) and returns
// the exit code, for a tool's main to return when !outcome.run.
int Conclude(const ParseOutcome& outcome);

}  // namespace base
