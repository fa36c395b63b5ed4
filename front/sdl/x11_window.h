// What SDL does not tell of its window on an X server:
// - whether a window manager that keeps fullscreen windows runs (EWMH's
//   _NET_WM_STATE_FULLSCREEN): SDL's desktop fullscreen is a request to it, and
//   on a bare X server (a kiosk, a session without one) nobody acts on the
//   request while SDL draws as if it had been granted, so there the window must
//   cover the display itself;
// - whether the window was destroyed from outside (xdotool windowclose, a
//   session ending) or the connection to the server lost: Xlib answers SDL's
//   next request on it with an error whose default handler ends the process, so
//   those errors are taken here and the window counts as closed instead.
// Under Wayland, or with no window watched, it knows nothing and does nothing.
// One window a process: Xlib's error handlers are the process's.
#pragma once

struct SDL_Window;

namespace front {

class X11Window {
public:
    // Starts watching SDL's `window` (just created); nothing when it is no X11 window.
    void Watch(SDL_Window* window);

    // The window has just been destroyed: the errors of that request (on a window
    // destroyed from outside already) arrive now, while they are still taken here,
    // not when SDL closes the display and Xlib's own handler is back.
    void Forget();

    // The X server paints the window black wherever nothing is drawn yet (from its
    // map on): a window shows black at once, without a first picture of black
    // pixels drawn and sent. False off X11.
    bool PaintBlackBackground();

    bool on_x11() const { return display_ != nullptr; }
    // Whether a window manager acts on requests for fullscreen (false off X11).
    bool ManagerKeepsFullscreen() const;
    // True once the window has been destroyed from outside or the server has gone.
    bool gone() const;
    // The connection to the server is lost: no request on it is answered any more.
    bool connection_lost() const;

private:
    void* display_ = nullptr;  // Display*
};

}  // namespace front
