// Ctrl-C (SIGINT) and SIGTERM as a flag the playback loops look at, so that they
// stop cleanly: the terminal restored, the card silenced, the files settled.
#pragma once

namespace host {

void CatchInterrupts();
bool Interrupted();

}  // namespace host
