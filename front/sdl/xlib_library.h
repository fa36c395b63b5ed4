// The Xlib calls the window makes beside SDL (its own window's background and
// errors, fullscreen without a window manager, a screensaver's window), taken
// from the libX11 that SDL's X11 driver loaded, so that a run without a window
// never maps it. Include it last: Xlib's macros (Status, None, Bool) would
// rename what other headers declare.
//
// Use:
//     if (!front::LoadXlib()) return;
//     front::Xlib().Sync(display, False);
#pragma once

namespace front {

// Loads the library on the first call; false where it is missing or lacks a
// function (XSetIOErrorExitHandler alone may be missing: it came with libX11 1.7).
bool LoadXlib();

}  // namespace front

#include <X11/Xlib.h>

namespace front {

// Named as Xlib names them, but for the three it defines as macros as well.
struct XlibLibrary {
    decltype(&::XBlackPixel) BlackPixelOf = nullptr;
    decltype(&::XClearWindow) ClearWindow = nullptr;
    decltype(&::XCloseDisplay) CloseDisplay = nullptr;
    decltype(&::XDefaultRootWindow) RootOf = nullptr;
    decltype(&::XDefaultScreen) DefaultScreenOf = nullptr;
    decltype(&::XFlush) Flush = nullptr;
    decltype(&::XFree) Free = nullptr;
    decltype(&::XGetWindowAttributes) GetWindowAttributes = nullptr;
    decltype(&::XGetWindowProperty) GetWindowProperty = nullptr;
    decltype(&::XInternAtom) InternAtom = nullptr;
    decltype(&::XOpenDisplay) OpenDisplay = nullptr;
    decltype(&::XSelectInput) SelectInput = nullptr;
    decltype(&::XSetErrorHandler) SetErrorHandler = nullptr;
    decltype(&::XSetIOErrorHandler) SetIOErrorHandler = nullptr;
    decltype(&::XSetWindowBackground) SetWindowBackground = nullptr;
    decltype(&::XSync) Sync = nullptr;
    decltype(&::XSetIOErrorExitHandler) SetIOErrorExitHandler = nullptr;  // null before libX11 1.7
};

// The loaded library's functions: only after LoadXlib has returned true.
const XlibLibrary& Xlib();

}  // namespace front
