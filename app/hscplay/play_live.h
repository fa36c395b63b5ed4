// Plays a playback on the sound device, its position shown on one status line,
// until its end or Ctrl-C. Without a sound device it warns and goes on silently
// in real time, so that the log and the WAV still come out.
#pragma once

#include "app/hscplay/playback.h"

namespace host {

// The exit code.
int PlayLive(Playback& playback);

}  // namespace host
