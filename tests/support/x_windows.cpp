#include "tests/support/x_windows.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr const char* WindowManagerPath = "/usr/bin/evilwm";

// The window named `name` at or below `window`, mapped.
Window Named(Display* x, Window window, const std::string& name, int depth) {
    char* title = nullptr;
    if (XFetchName(x, window, &title) && title) {
        const bool same = name == title;
        XFree(title);
        XWindowAttributes attributes{};
        if (same && XGetWindowAttributes(x, window, &attributes) && attributes.map_state == IsViewable) return window;
    }
    if (depth == 0) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(x, window, &root, &parent, &children, &count))
        for (unsigned i = 0; i < count && !found; ++i) found = Named(x, children[i], name, depth - 1);
    if (children) XFree(children);
    return found;
}

}  // namespace

Window FindWindow(Display* x, const std::string& name, std::chrono::milliseconds wait) {
    Window found = 0;
    // A window manager puts each top-level window into a frame of its own: one level down.
    WaitUntil([&] { return (found = Named(x, DefaultRootWindow(x), name, 2)) != 0; }, wait);
    return found;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

void AskToClose(Display* x, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
}

WindowPlace PlaceOf(Display* x, Window window) {
    XWindowAttributes attributes{};
    WindowPlace place;
    Window child = 0;
    if (!XGetWindowAttributes(x, window, &attributes)) return place;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &place.x, &place.y, &child);
    place.width = attributes.width;
    place.height = attributes.height;
    return place;
}

std::pair<int, int> LitSpan(Display* x, const WindowPlace& place, int y) {
    const int first = std::max(place.x, 0);
    const int end = std::min(place.x + place.width, DisplayWidth(x, DefaultScreen(x)));
    std::pair<int, int> span{-1, -1};
    if (end <= first) return span;
    XImage* row = XGetImage(x, DefaultRootWindow(x), first, y, unsigned(end - first), 1, AllPlanes, ZPixmap);
    if (!row) return span;
    for (int column = first; column < end; ++column) {
        if ((XGetPixel(row, column - first, 0) & 0xFFFFFF) == 0) continue;
        if (span.first < 0) span.first = column;
        span.second = column;
    }
    XDestroyImage(row);
    return span;
}

bool WaitUntil(const std::function<bool()>& holds, std::chrono::milliseconds wait) {
    const auto give_up = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (holds()) return true;
        if (std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

WindowManager::WindowManager(const std::string& display) {
    if (::access(WindowManagerPath, X_OK) != 0) return;
    std::vector<std::string> env_text{"DISPLAY=" + display};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0) env_text.push_back(*e);
    std::vector<char*> env;
    for (std::string& entry : env_text) env.push_back(entry.data());
    env.push_back(nullptr);
    std::string path = WindowManagerPath;
    char* argv[] = {path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv, env.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    // It runs once it has named itself on the root window (EWMH's check window).
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return;
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    WaitUntil(
        [&] {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, AnyPropertyType, &type, &format, &count,
                               &after, &data);
            if (data) XFree(data);
            return count == 1;
        },
        std::chrono::seconds(10));
    XCloseDisplay(x);
}

WindowManager::~WindowManager() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}
