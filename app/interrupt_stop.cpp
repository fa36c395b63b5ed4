#include "app/interrupt_stop.h"

#include <csignal>

#include "hw/host/run_control.h"

namespace host {

namespace {

volatile std::sig_atomic_t caught_signal = 0;

void Catch(int signal_number) { caught_signal = signal_number; }

}  // namespace

bool InterruptCaught() { return caught_signal != 0; }

void StopRunOnInterrupt() {
    std::signal(SIGINT, Catch);
    std::signal(SIGTERM, Catch);
    Run().OnEveryRetrace([] {
        if (caught_signal != 0) Run().Stop(128 + caught_signal);
    });
}

}  // namespace host
