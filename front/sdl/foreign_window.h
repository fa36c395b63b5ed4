// A window that another program made for the show to draw into, as a
// screensaver gives its hack one: the screen's root window, or an X window
// named by its id (xscreensaver's full-screen window, its settings' preview).
// SDL draws into it as into its own; what SDL does not do for a window it did
// not make is done here with Xlib: the window sends us its size changes and
// exposures, and a window its owner destroys under us ends the show instead of
// the process (Xlib's default for an X error).
#pragma once

#include <cstdint>

#include "base/status.h"

struct SDL_Window;

namespace front {

struct ForeignWindow {
    bool root = false;  // the screen's root window
    uint64_t id = 0;    // else the X window with this id; 0 and not root: none
    bool any() const { return root || id != 0; }
};

// An SDL window over `window` (SDL's video on X11 initialised); a failure that
// says why where there is no such window.
base::Result<SDL_Window*> AdoptWindow(const ForeignWindow& window);

// Whether the adopted window has gone away (its owner destroyed it).
bool AdoptedWindowLost();

// Lets the window go as it was: SDL's hold on it released (the window itself
// stays), its own background shown again.
void ReleaseWindow(SDL_Window* window);

}  // namespace front
