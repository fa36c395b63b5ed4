#include "front/sdl/x11_window.h"

#include <dlfcn.h>

#include <atomic>
#include <cstring>

#include "front/sdl/sdl_library.h"

// Last: Xlib's macros (Status, None, Bool) would rename what the headers above declare.
#include <SDL_syswm.h>

namespace front {

namespace {

// libX11 as SDL has loaded it: its functions are taken from there, so that a run
// without a window never loads it.
constexpr const char* X11Soname = "libX11.so.6";

struct Xlib {
    decltype(&::XSetErrorHandler) SetErrorHandler = nullptr;
    decltype(&::XSetIOErrorHandler) SetIOErrorHandler = nullptr;
    decltype(&::XSetIOErrorExitHandler) SetIOErrorExitHandler = nullptr;  // libX11 1.7 and later
    decltype(&::XInternAtom) InternAtom = nullptr;
    decltype(&::XGetWindowProperty) GetWindowProperty = nullptr;
    decltype(&::XDefaultRootWindow) RootOf = nullptr;
    decltype(&::XFree) Free = nullptr;
    decltype(&::XSync) Sync = nullptr;
    decltype(&::XSetWindowBackground) SetWindowBackground = nullptr;
    decltype(&::XBlackPixel) BlackPixelOf = nullptr;
    decltype(&::XDefaultScreen) DefaultScreenOf = nullptr;
};

Xlib xlib;
std::atomic<unsigned long> watched{0};  // the window's XID
std::atomic<bool> window_gone{false};
std::atomic<bool> connection_gone{false};
XErrorHandler next_handler = nullptr;  // SDL's, which ends the process on what it does not expect

bool LoadXlib() {
    void* handle = dlopen(X11Soname, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    auto take = [handle](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        return function != nullptr;
    };
    take(xlib.SetIOErrorExitHandler, "XSetIOErrorExitHandler");
    return take(xlib.SetErrorHandler, "XSetErrorHandler") && take(xlib.SetIOErrorHandler, "XSetIOErrorHandler") &&
           take(xlib.InternAtom, "XInternAtom") && take(xlib.GetWindowProperty, "XGetWindowProperty") &&
           take(xlib.RootOf, "XDefaultRootWindow") && take(xlib.Free, "XFree") && take(xlib.Sync, "XSync") &&
           take(xlib.SetWindowBackground, "XSetWindowBackground") && take(xlib.BlackPixelOf, "XBlackPixel") &&
           take(xlib.DefaultScreenOf, "XDefaultScreen");
}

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
    if (xlib.GetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                               &data) == Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        value = *reinterpret_cast<Window*>(data);
    if (data) xlib.Free(data);
    return value;
}

}  // namespace

void X11Window::Watch(SDL_Window* sdl_window) {
    SDL_SysWMinfo info{};
    SDL_VERSION(&info.version);
    if (!Sdl().GetWindowWMInfo(sdl_window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    static const bool loaded = LoadXlib();
    if (!loaded) return;
    display_ = info.info.x11.display;
    watched = info.info.x11.window;
    window_gone = false;
    static const XErrorHandler sdl_handler = xlib.SetErrorHandler(OnError);
    next_handler = sdl_handler;
    if (xlib.SetIOErrorExitHandler) {
        xlib.SetIOErrorHandler(OnConnectionLost);
        xlib.SetIOErrorExitHandler(info.info.x11.display, OnConnectionLostExit, nullptr);
    }
}

// EWMH: a window manager names its check window on the root and on that window
// itself, and lists the states it keeps in _NET_SUPPORTED.
bool X11Window::ManagerKeepsFullscreen() const {
    if (!display_ || window_gone) return false;
    auto* display = static_cast<Display*>(display_);
    const Window root = xlib.RootOf(display);
    const Atom check = xlib.InternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window manager = WindowProperty(display, root, check);
    if (manager == 0 || WindowProperty(display, manager, check) != manager) return false;
    const Atom fullscreen = xlib.InternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool keeps = false;
    if (xlib.GetWindowProperty(display, root, xlib.InternAtom(display, "_NET_SUPPORTED", False), 0, 4096, False,
                               XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data && type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !keeps; ++i) keeps = atoms[i] == fullscreen;
    }
    if (data) xlib.Free(data);
    return keeps;
}

bool X11Window::PaintBlackBackground() {
    if (!display_) return false;
    auto* display = static_cast<Display*>(display_);
    xlib.SetWindowBackground(display, watched.load(), xlib.BlackPixelOf(display, xlib.DefaultScreenOf(display)));
    return true;
}

void X11Window::Forget() {
    if (!display_) return;
    if (!connection_gone) xlib.Sync(static_cast<Display*>(display_), False);
    display_ = nullptr;
    watched = 0;
}

bool X11Window::gone() const { return display_ && window_gone; }

bool X11Window::connection_lost() const { return display_ && connection_gone; }

}  // namespace front
