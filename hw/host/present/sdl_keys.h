// The keys of SDL's keyboard as a PC keyboard sends them (scan code set 1, E0h
// prefix for the extended keys) and as a US-layout BIOS reads them.
#pragma once

#include <SDL.h>

#include "hw/host/present/sdl_window.h"

namespace host {

// A key with no PC counterpart gives scan code 0.
KeyEvent ToPcKey(SDL_Scancode key, SDL_Keymod mods, bool pressed, bool repeat);

}  // namespace host
