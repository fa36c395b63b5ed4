#include "app/interrupt_stop.h"

#include "app/process_end.h"
#include "hw/model/run_control.h"

namespace app {

bool InterruptCaught() { return CaughtStopSignal() != 0; }

void StopRunOnInterrupt() {
    CatchStopSignals();
    hw::model::Run().OnEveryRetrace([] {
        if (int signal_number = CaughtStopSignal(); signal_number != 0)
            hw::model::Run().Stop(EndsNormally(signal_number) ? 0 : 128 + signal_number);
    });
}

}  // namespace app
