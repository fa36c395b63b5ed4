// The one way every main of this project (the programs, hscplay and the build's
// tools) reads its command line: --help prints the help on stdout and exits 0
// (--version, where a main adds it, its name and version); a
// bad command line prints one line "name: problem (see --help)" on stderr and
// exits 2, before anything is written. ParseArguments does the same work and
// returns what would be printed instead, for the checks that follow the parse
// and for the command-line fuzz target.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace base {

// Exit code for a command line that cannot be run.
inline constexpr int UsageExitCode = 2;

// What reading a command line came to: the run goes ahead, or the process ends
// with `exit_code` after printing `text` (--help on stdout, a problem on stderr).
struct ParseOutcome {
    bool run = true;
    int exit_code = 0;
    std::string text;
};

// Parses the command line into the options `app` declares.
ParseOutcome ParseArguments(CLI::App& app, int argc, char** argv);

// The outcome of a problem: "name: problem" as one line (control characters in
// it shown as \xHH), exit code 2.
ParseOutcome UsageProblem(const CLI::App& app, const std::string& problem);

// Ends the process as `outcome` asks, when it does not let the run go ahead.
void ExitUnlessRun(const ParseOutcome& outcome);

// --version: ParseOrExit prints "name VERSION" on stdout and exits 0.
void AddVersionFlag(CLI::App& app);

// Parses the command line into the options `app` declares; returns only if it is good.
void ParseOrExit(CLI::App& app, int argc, char** argv);

// Prints "name: problem" on stderr and exits with UsageExitCode.
[[noreturn]] void UsageError(const CLI::App& app, const std::string& problem);

}  // namespace base
