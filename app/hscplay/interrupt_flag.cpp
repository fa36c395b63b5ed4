#include "app/hscplay/interrupt_flag.h"

#include <csignal>
#include <initializer_list>

namespace host {

namespace {
volatile std::sig_atomic_t interrupted_by = 0;

void OnSignal(int signal_number) { interrupted_by = signal_number; }
}  // namespace

void CatchInterrupts() {
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal_number, OnSignal);
}

bool Interrupted() { return interrupted_by != 0; }

void ReraiseInterrupt() {
    if (interrupted_by == 0) return;
    std::signal(interrupted_by, SIG_DFL);
    std::raise(interrupted_by);
}

}  // namespace host
