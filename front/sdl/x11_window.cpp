#include "front/sdl/x11_window.h"

#include <atomic>

#include "front/sdl/sdl_library.h"

// Last: Xlib's macros (Status, None, Bool) would rename what the headers above declare.
#include <SDL_syswm.h>

#include "front/sdl/xlib_library.h"

namespace front {

namespace {

std::atomic<unsigned long> watched{0};  // the window's XID
std::atomic<bool> window_gone{false};
std::atomic<bool> connection_gone{false};
XErrorHandler next_handler = nullptr;  // SDL's, which ends the process on what it does not expect

// A request on the watched window after it was destroyed fails with BadWindow or
// BadDrawable (whichever the request names it as); every other error is SDL's.
int OnError(Display* display, XErrorEvent* error) {
    const bool about_window = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (about_window && error->resourceid == watched.load()) {
        window_gone = true;
        return 0;
    }
    return next_handler ? next_handler(display, error) : 0;
}

// The server has gone (or closed this connection): every later request on the
// display does nothing, and the run ends as a close ends it.
int OnConnectionLost(Display*) {
    window_gone = connection_gone = true;
    return 0;
}
void OnConnectionLostExit(Display*, void*) { window_gone = connection_gone = true; }

// The window of the `property` that `window` holds (0 for none).
Window WindowProperty(Display* display, Window window, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window value = 0;
    if (Xlib().GetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                                 &data) == Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        value = *reinterpret_cast<Window*>(data);
    if (data) Xlib().Free(data);
    return value;
}

}  // namespace

void X11Window::Watch(SDL_Window* sdl_window) {
    SDL_SysWMinfo info{};
    SDL_VERSION(&info.version);
    if (!Sdl().GetWindowWMInfo(sdl_window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    if (!LoadXlib()) return;
    display_ = info.info.x11.display;
    watched = info.info.x11.window;
    window_gone = false;
    static const XErrorHandler sdl_handler = Xlib().SetErrorHandler(OnError);
    next_handler = sdl_handler;
    if (Xlib().SetIOErrorExitHandler) {
        Xlib().SetIOErrorHandler(OnConnectionLost);
        Xlib().SetIOErrorExitHandler(info.info.x11.display, OnConnectionLostExit, nullptr);
    }
}

// EWMH: a window manager names its check window on the root and on that window
// itself, and lists the states it keeps in _NET_SUPPORTED.
bool X11Window::ManagerKeepsFullscreen() const {
    if (!display_ || window_gone) return false;
    auto* display = static_cast<Display*>(display_);
    const Window root = Xlib().RootOf(display);
    const Atom check = Xlib().InternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window manager = WindowProperty(display, root, check);
    if (manager == 0 || WindowProperty(display, manager, check) != manager) return false;
    const Atom fullscreen = Xlib().InternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool keeps = false;
    if (Xlib().GetWindowProperty(display, root, Xlib().InternAtom(display, "_NET_SUPPORTED", False), 0, 4096, False,
                                 XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data && type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !keeps; ++i) keeps = atoms[i] == fullscreen;
    }
    if (data) Xlib().Free(data);
    return keeps;
}

bool X11Window::PaintBlackBackground() {
    if (!display_) return false;
    auto* display = static_cast<Display*>(display_);
    Xlib().SetWindowBackground(display, watched.load(), Xlib().BlackPixelOf(display, Xlib().DefaultScreenOf(display)));
    return true;
}

void X11Window::Forget() {
    if (!display_) return;
    if (!connection_gone) Xlib().Sync(static_cast<Display*>(display_), False);
    display_ = nullptr;
    watched = 0;
}

bool X11Window::gone() const { return display_ && window_gone; }

bool X11Window::connection_lost() const { return display_ && connection_gone; }

}  // namespace front
