// The keys of SDL's keyboard as a PC keyboard sends them (scan code set 1, E0h
// prefix for the extended keys) and as a US-layout BIOS reads them.
#pragma once

#include <SDL.h>

#include "front/sdl/sdl_window.h"

namespace front {

// A key with no PC counterpart gives scan code 0.
KeyEvent ToPcKey(SDL_Scancode key, SDL_Keymod mods, bool pressed, bool repeat);

// The keys the window keeps for itself; they never reach the program.
enum class HostKey { None, Fullscreen, Screenshot, Pause };

// Alt+Enter and F11: fullscreen; Ctrl+F5 and F12: screenshot; Pause: pause.
HostKey ToHostKey(SDL_Scancode key, SDL_Keymod mods);

// Shift, Ctrl, Alt and the Windows keys: held for another key, they end no wait on "a key".
bool IsModifierKey(SDL_Scancode key);

}  // namespace front
