// The programs' windows as an X client sees them, for the window tests: finding
// one, asking it to close, where it is, what the screen shows, and a small window
// manager of the test's own.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>

// The top-level window with this name (the window manager's frame looked
// through), once it is on screen, waiting up to `wait` for it; 0 if none appears.
Window FindWindow(Display* x, const std::string& name, std::chrono::milliseconds wait);

// A window that goes away while it is looked at (the previous program's, closing)
// is no error of the test: Xlib's default handler would end the whole process.
int IgnoreXErrors(Display*, XErrorEvent*);

// A close as a window manager asks for it (WM_DELETE_WINDOW).
void AskToClose(Display* x, Window window);

// Where the window is on the screen and how large.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowPlace&) const = default;
};
WindowPlace PlaceOf(Display* x, Window window);

// The first and last column of screen row `y` that is not black, of those the
// window `place` covers (a window manager's border around it is not looked at);
// {-1, -1} for none.
std::pair<int, int> LitSpan(Display* x, const WindowPlace& place, int y);

// Polls `holds` every 50 ms until it does or `wait` has passed.
bool WaitUntil(const std::function<bool()>& holds, std::chrono::milliseconds wait);

// A window manager (evilwm, EWMH fullscreen included) on `display`, stopped by
// its PID at the end; started() is false where it is not installed.
class WindowManager {
public:
    explicit WindowManager(const std::string& display);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = 0;
};
