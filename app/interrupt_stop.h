// Ctrl-C, SIGTERM, SIGHUP or a closed pipe on stdout or stderr ends a run at the
// next retrace, the way a frame limit does: observers close, finished files
// stay, nothing is left half-written. The process then ends by the signal it
// caught (app/process_end.h), as a shell expects of an interrupted program.
#pragma once

namespace app {

void StopRunOnInterrupt();

// Whether Ctrl-C or SIGTERM has come (the run ends at its next retrace).
bool InterruptCaught();

}  // namespace app
