// How the process ends, for every program, and the one place that turns a
// problem into the program's message and exit code.
//
// The signals that end a run from outside: Ctrl-C (SIGINT), Ctrl-\ (SIGQUIT),
// SIGTERM, SIGHUP (the terminal went away) and SIGPIPE (stdout or stderr is a
// pipe nobody reads any more). Each is caught as a flag that the run looks at; the run then completes
// its files with what it made, like a frame limit does, and the process ends by
// the same signal, its handler reset, so that a shell sees an interrupted program
// (a loop of runs stops at the first Ctrl-C).
#pragma once

#include "base/command_line.h"
#include "base/status.h"

namespace app {

// Installs the catching handlers.
void CatchStopSignals();

// The first signal caught, 0 for none.
int CaughtStopSignal();

// `signal_number` is how this run is meant to end (SIGTERM, for a screensaver's
// hack): it ends the run like the others, but the process then ends with the
// run's exit code, 0, instead of by the signal.
void EndNormallyOn(int signal_number);
bool EndsNormally(int signal_number);

// Ends the process once every file is settled: by the stop signal caught, if
// one was, its handler reset and the signal raised again; else with
// `exit_code`, or 1 with one line on stderr if what was written to stdout did
// not all reach it (a full disk, a closed pipe).
[[noreturn]] void EndProcess(int exit_code);

// Returns when the command line lets the run go ahead; else prints what it
// asks for (--help, --version, or the problem) and ends the process.
void ExitUnlessRun(const base::ParseOutcome& outcome);

// A run that cannot start: "name: problem" on stderr, exit code 2.
[[noreturn]] void ExitWithUsageProblem(const base::Status& problem);

// A run that failed: "name: problem" on stderr, exit code 1.
[[noreturn]] void ExitWithFailure(const base::Status& problem);

}  // namespace app
