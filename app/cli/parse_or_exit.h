// The one way every main of this project (the programs, hscplay and the build's
// tools) reads its command line: --help prints the help on stdout and exits 0
// (--version, where a main adds it, its name and version); a
// bad command line prints one line "name: problem (see --help)" on stderr and
// exits 2, before anything is written.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace host {

// Exit code for a command line that cannot be run.
inline constexpr int UsageExitCode = 2;

// --version: ParseOrExit prints "name VERSION" on stdout and exits 0.
void AddVersionFlag(CLI::App& app);

// Parses the command line into the options `app` declares; returns only if it is good.
void ParseOrExit(CLI::App& app, int argc, char** argv);

// Prints "name: problem" on stderr and exits with UsageExitCode.
[[noreturn]] void UsageError(const CLI::App& app, const std::string& problem);

}  // namespace host
