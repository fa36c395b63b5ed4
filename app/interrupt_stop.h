// Ctrl-C (SIGINT) or SIGTERM ends a run at the next retrace, the way a frame
// limit does: observers close, finished files stay, nothing is left half-written.
// The process then exits with 128 + the signal's number, as a shell expects.
#pragma once

namespace host {

void StopRunOnInterrupt();

// Whether Ctrl-C or SIGTERM has come (the run ends at its next retrace).
bool InterruptCaught();

}  // namespace host
