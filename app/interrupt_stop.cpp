#include "app/interrupt_stop.h"

#include "app/process_end.h"
#include "hw/model/run_control.h"

namespace host {

bool InterruptCaught() { return CaughtStopSignal() != 0; }

void StopRunOnInterrupt() {
    CatchStopSignals();
    Run().OnEveryRetrace([] {
        if (int signal_number = CaughtStopSignal(); signal_number != 0) Run().Stop(128 + signal_number);
    });
}

}  // namespace host
