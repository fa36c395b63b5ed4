// Ctrl-C (SIGINT), SIGTERM and SIGHUP as a flag the playback loops look at, so
// that they stop cleanly: the terminal restored, the card silenced, the files
// settled. Then the signal is raised again with its default action, so that the
// process ends the way the shell expects of that signal.
#pragma once

namespace host {

void CatchInterrupts();
bool Interrupted();
// Nothing when no signal came.
void ReraiseInterrupt();

}  // namespace host
