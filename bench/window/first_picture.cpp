// Exec to first picture: starts a program on the X display of $DISPLAY and prints
// the milliseconds from the exec to the first drawing into a top-level window it
// made (the X server's DAMAGE extension reports the first change of the window's
// contents, black pixels too), then stops the program.
//   first_picture [--timeout-ms N] PROGRAM [ARGS...]
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

int Usage() {
    std::fprintf(stderr, "usage: first_picture [--timeout-ms N] PROGRAM [ARGS...]\n");
    return 2;
}

// SIGTERM, and SIGKILL for a program that has not ended a second later.
void Stop(pid_t child) {
    kill(child, SIGTERM);
    for (int waited_ms = 0; waited_ms < 1000; waited_ms += 10) {
        if (waitpid(child, nullptr, WNOHANG) == child) return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// A window can be gone by the time its damage is asked for (a program that tries
// a window and gives it up); that window simply drew nothing.
int IgnoreGoneWindow(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
    std::fprintf(stderr, "first_picture: X error %d\n", error->error_code);
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    long timeout_ms = 10000;
    if (argc > 2 && std::strcmp(argv[1], "--timeout-ms") == 0) {
        timeout_ms = std::atol(argv[2]);
        first = 3;
    }
    if (first >= argc) return Usage();
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_picture: cannot open the X display\n");
        return 1;
    }
    int damage_event = 0, damage_error = 0;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        std::fprintf(stderr, "first_picture: the X server has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(IgnoreGoneWindow);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // The program's own output would mix with the figure on stdout.
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        execvp(argv[first], argv + first);
        _exit(127);
    }
    const Clock::time_point deadline = start + std::chrono::milliseconds(timeout_ms);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (Clock::now() < deadline) {
        if (!XPending(display)) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            poll(&connection, 1, int(left > 0 ? left : 0));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == damage_event + XDamageNotify) {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            Stop(child);
            std::printf("%.1f\n", ms);
            return 0;
        }
    }
    Stop(child);
    std::fprintf(stderr, "first_picture: no picture within %ld ms\n", timeout_ms);
    return 1;
}
