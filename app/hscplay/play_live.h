// Plays a playback on the sound device, its place shown on one status line on
// standard output, until its end, q or Ctrl-C. On a terminal the listener's
// keys work: space pauses, left and right skip to the previous or next order
// position, 1-9 mute or unmute a channel, q quits. Without a sound device it
// warns and goes on silently in real time, so that the log still comes out.
#pragma once

#include "app/hscplay/playback.h"

namespace app {

// `pass_samples`: one pass's length, shown when the playback has no end.
void PlayLive(Playback& playback, uint64_t pass_samples);

}  // namespace app
