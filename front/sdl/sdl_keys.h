// The keys of SDL's keyboard as a PC keyboard sends them (scan code set 1, E0h
// prefix for the extended keys) and as a US-layout BIOS reads them.
#pragma once

#include <SDL.h>

#include "front/key_event.h"

namespace front {

// A key with no PC counterpart gives scan code 0; Pause gives PauseKey (host_keys.h).
KeyEvent ToPcKey(SDL_Scancode key, SDL_Keymod mods, bool pressed, bool repeat);

}  // namespace front
