// Closing a program's window, as a window manager asks it to (WM_DELETE_WINDOW):
// the run ends at once with exit code 0 and the files it was writing complete,
// where the program would have run on without end.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace {

// The top-level window with this name, once it is on screen, waiting up to `wait`
// for it; 0 if none appears.
Window FindWindow(Display* x, const std::string& name, std::chrono::milliseconds wait) {
    auto give_up = std::chrono::steady_clock::now() + wait;
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                char* title = nullptr;
                if (XFetchName(x, children[i], &title) && title) {
                    // Shown on screen: the program has its window set up, as a viewer sees it.
                    XWindowAttributes attributes{};
                    if (name == title && XGetWindowAttributes(x, children[i], &attributes) &&
                        attributes.map_state == IsViewable)
                        found = children[i];
                    XFree(title);
                }
            }
            if (children) XFree(children);
        }
        if (found || std::chrono::steady_clock::now() >= give_up) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A window that goes away while it is looked at (the previous program's, closing)
// is no error of the test: Xlib's default handler would end the whole process.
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

uint32_t Le32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

TEST(Window, ClosingItEndsTheRunAtOnceWithItsFilesComplete) {
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    Display* x = XOpenDisplay(display.name().c_str());
    ASSERT_NE(x, nullptr);
    XSetErrorHandler(IgnoreXErrors);
    struct Case {
        std::string title, program;
        std::vector<std::string> args;  // "@" stands for the test's folder
        std::string file;
    };
    std::vector<Case> cases{{"sphereintro", SPHEREINTRO_PATH, {"--trace", "@/t.txt"}, "t.txt"}};
    if (FileExists(TITLECARD_PATH)) cases.push_back({"titlecard", TITLECARD_PATH, {"--wav", "@/out.wav"}, "out.wav"});
    for (const Case& c : cases) {
        TempFolder folder;
        std::vector<std::string> args;
        for (std::string arg : c.args) {
            if (size_t at = arg.find('@'); at != std::string::npos) arg.replace(at, 1, folder.path());
            args.push_back(arg);
        }
        bool found = false;
        RunResult run = RunProgramAlongside(c.program, args, display.Environment(), [&] {
            Window window = FindWindow(x, c.title, std::chrono::seconds(30));
            found = window != 0;
            // The first window a program shows can be replaced by another as its renderer
            // starts, and a close sent to it then is lost; a viewer would click again.
            for (int attempt = 0; window != 0 && attempt < 150; ++attempt) {
                AskToClose(x, window);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                window = FindWindow(x, c.title, std::chrono::milliseconds(0));
            }
        });
        ASSERT_TRUE(found) << c.title << ": no window appeared; " << run.err;
        EXPECT_EQ(run.exit_code, 0) << c.title << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.title;  // ended by the close, not by itself
        EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string>{c.file}) << c.title;
        std::string bytes = ReadFile(folder / c.file);
        if (c.file.ends_with(".wav")) {
            ASSERT_GE(bytes.size(), 44u);
            EXPECT_EQ(Le32(bytes, 40), bytes.size() - 44) << c.title;
        } else {
            EXPECT_TRUE(!bytes.empty() && bytes.back() == '\n') << c.title;
        }
    }
    XCloseDisplay(x);
}

}  // namespace
