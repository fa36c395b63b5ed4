// Renders a playback as fast as the machine can, for a WAV file.
#pragma once

#include "app/hscplay/playback.h"

namespace app {

// Runs `playback` to its end (or a stop signal) as fast as the machine can.
void RenderToFile(Playback& playback);

}  // namespace app
