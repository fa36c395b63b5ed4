#include "front/sdl/foreign_window.h"

#include <cstdio>
#include <string>

#include "front/sdl/sdl_library.h"

// Last: Xlib's macros (Status, Bool, None) would rename the project's names.
#include <SDL_syswm.h>

#include "front/sdl/xlib_library.h"
#undef Status

namespace front {

namespace {

Window adopted = 0;
bool lost = false;
XErrorHandler earlier_handler = nullptr;

// An error about the adopted window means its owner destroyed it: the show
// ends. So do the errors that follow from its loss (a GC or an image SDL made
// for it before it heard), which name other resources. Any other error goes
// where it went before (SDL's handler, then Xlib's, which ends the process).
int OnXError(Display* display, XErrorEvent* error) {
    if (adopted != 0 && (lost || error->resourceid == adopted)) {
        lost = true;
        return 0;
    }
    return earlier_handler ? earlier_handler(display, error) : 0;
}

// The window `window` names, the screen's root window for --root, checked on a
// connection of our own before SDL is given it: SDL would take a window id that
// names no window for an X error, which ends the process. 0 where there is none.
Window FindWindow(const ForeignWindow& window) {
    Display* display = Xlib().OpenDisplay(nullptr);
    if (!display) return 0;
    adopted = window.id != 0 ? Window(window.id) : Xlib().RootOf(display);
    lost = false;
    XWindowAttributes attributes{};
    const bool found = Xlib().GetWindowAttributes(display, adopted, &attributes) != 0 && !lost;
    Xlib().CloseDisplay(display);
    return found ? adopted : 0;
}

// SDL's own connection to the X server, and the X window under `window`.
bool X11Handles(SDL_Window* window, Display** display, Window* x_window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!Sdl().GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *x_window = info.info.x11.window;
    return true;
}

// Drops SDL's window over the adopted one (a window SDL did not make stays) and
// the error handler, once the server has answered every request about it: an
// error about a window that has gone away can come some requests later.
void LetGo(SDL_Window* window, Display* display) {
    Sdl().DestroyWindow(window);
    if (display) Xlib().Sync(display, False);
    Xlib().SetErrorHandler(earlier_handler);
    adopted = 0;
}

}  // namespace

base::Result<SDL_Window*> AdoptWindow(const ForeignWindow& window) {
    if (!LoadXlib())
        return base::Failure("cannot draw into another window: libX11.so.6 cannot be loaded or lacks a function");
    char hex[24];
    std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(window.id));
    const std::string named = window.id != 0 ? std::string("window ") + hex : "the root window";
    earlier_handler = Xlib().SetErrorHandler(OnXError);
    const Window id = FindWindow(window);
    SDL_Window* sdl_window = id != 0 ? Sdl().CreateWindowFrom(reinterpret_cast<const void*>(id)) : nullptr;
    Display* display = nullptr;
    Window x_window = 0;
    XWindowAttributes attributes{};
    if (!sdl_window || !X11Handles(sdl_window, &display, &x_window) ||
        !Xlib().GetWindowAttributes(display, x_window, &attributes) || lost) {
        const std::string why = id == 0 || lost ? "there is no such window"
                                : sdl_window    ? "not an X window"
                                                : Sdl().GetError();
        if (sdl_window) LetGo(sdl_window, display);
        Xlib().SetErrorHandler(earlier_handler);
        adopted = 0;
        return base::Failure("cannot draw into " + named + " (" + why + ")");
    }
    // SDL asks a window it did not make for no events: without these it would
    // never hear that the window was resized or needs drawing again. Other
    // clients' masks on the window are theirs and stay as they are.
    Xlib().SelectInput(display, x_window, attributes.your_event_mask | StructureNotifyMask | ExposureMask);
    Xlib().Flush(display);
    return sdl_window;
}

bool AdoptedWindowLost() { return lost; }

void ReleaseWindow(SDL_Window* window) {
    Display* display = nullptr;
    Window x_window = 0;
    if (X11Handles(window, &display, &x_window) && !lost) {
        Xlib().SelectInput(display, x_window, NoEventMask);
        Xlib().ClearWindow(display, x_window);
    }
    LetGo(window, display);
}

}  // namespace front
