#include "app/process_end.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/messages.h"

namespace app {

namespace {

// Ctrl-\ (SIGQUIT) is a stop a person types too: the files are completed first,
// and its core dump, where one is made, comes after them.
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT};

volatile sig_atomic_t caught = 0;
int normal_end = 0;  // the signal that is this run's ordinary end, 0 for none

void Catch(int signal_number) {
    if (caught == 0) caught = signal_number;
}

}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = Catch;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal_number : StopSignals) sigaction(signal_number, &action, nullptr);
}

int CaughtStopSignal() { return caught; }

void EndNormallyOn(int signal_number) { normal_end = signal_number; }

bool EndsNormally(int signal_number) { return signal_number != 0 && signal_number == normal_end; }

namespace {

[[noreturn]] void EndBySignal(int signal_number) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal_number);
    // Not reached for these signals, whose default action ends the process.
    _exit(128 + signal_number);
}

// A failure when stdout lost some of what was written to it.
base::Status FlushStandardOutput() {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return {};
    return base::Failure(std::string("cannot write to standard output: ") +
                         (errno != 0 ? std::strerror(errno) : "a write failed"));
}

}  // namespace

void EndProcess(int exit_code) {
    if (base::Status flushed = FlushStandardOutput(); !flushed) {
        base::PrintMessage(flushed.problem());
        if (exit_code == 0) exit_code = 1;
    }
    std::fflush(stderr);
    if (int signal_number = CaughtStopSignal(); signal_number != 0 && !EndsNormally(signal_number))
        EndBySignal(signal_number);
    std::exit(exit_code);
}

void ExitUnlessRun(const base::ParseOutcome& outcome) {
    if (outcome.run) return;
    std::exit(base::Conclude(outcome));
}

void ExitWithUsageProblem(const base::Status& problem) {
    base::PrintMessage(problem.problem());
    std::exit(base::UsageExitCode);
}

void ExitWithFailure(const base::Status& problem) {
    base::PrintMessage(problem.problem());
    EndProcess(1);
}

}  // namespace app
