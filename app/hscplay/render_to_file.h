// Renders a playback as fast as the machine can, for a WAV file.
#pragma once

#include "app/hscplay/playback.h"

namespace app {

// Runs `playback` to its end and puts its files in place; the exit code.
int RenderToFile(Playback& playback);

}  // namespace app
