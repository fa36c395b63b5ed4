// Closing a program's window, as a window manager asks it to (WM_DELETE_WINDOW),
// or from outside (the window destroyed, the client's connection cut, the X
// server gone): the run ends at once with exit code 0 and the files it was
// writing complete, where the program would have run on without end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"
#include "tests/support/x_windows.h"

namespace {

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

// xdotool windowclose destroys the window under the program; windowkill cuts its
// connection to the server, as a session that ends does. Either is a close.
TEST(Window, ClosedFromOutsideItEndsAsACloseDoes) {
    if (::access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    Display* x = XOpenDisplay(display.name().c_str());
    ASSERT_NE(x, nullptr);
    XSetErrorHandler(IgnoreXErrors);
    for (const char* how : {"windowclose", "windowkill"}) {
        TempFolder folder;
        const std::string wav = folder / "out.wav";
        bool found = false;
        RunResult run = RunProgramAlongside(TITLECARD_PATH, {"--wav", wav}, display.Environment(), [&] {
            Window window = FindWindow(x, "titlecard", std::chrono::seconds(30));
            found = window != 0;
            if (!found) return;
            // Under way: the window has shown frames, the WAV has sound in it.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            RunProgram("/usr/bin/xdotool", {how, std::to_string(window)}, {"DISPLAY=" + display.name()});
        });
        ASSERT_TRUE(found) << how << ": no window appeared; " << run.err;
        EXPECT_EQ(run.exit_code, 0) << how << ": " << run.err;
        EXPECT_EQ(run.err, "") << how;
        EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string>{"out.wav"}) << how;
        const std::string bytes = ReadFile(wav);
        ASSERT_GT(bytes.size(), 44u) << how;
        EXPECT_EQ(Le32(bytes, 40), bytes.size() - 44) << how;
    }
    XCloseDisplay(x);
}

// The X server goes away under a running window (the session ends, the server
// crashes): the run ends as a close does, at once (not after the bound of
// RunProgramAlongside), with its file complete.
TEST(Window, ItsXServerGoneItEndsAsACloseDoes) {
    struct Case {
        std::string title, program, option, file;
    };
    std::vector<Case> cases{{"sphereintro", SPHEREINTRO_PATH, "--trace", "t.txt"}};
    if (FileExists(TITLECARD_PATH)) cases.push_back({"titlecard", TITLECARD_PATH, "--wav", "out.wav"});
    for (const Case& c : cases) {
        VirtualDisplay display;
        if (display.name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
        TempFolder folder;
        bool found = false;
        RunResult run = RunProgramAlongside(c.program, {c.option, folder / c.file}, display.Environment(), [&] {
            Display* x = XOpenDisplay(display.name().c_str());
            if (!x) return;
            XSetErrorHandler(IgnoreXErrors);
            found = FindWindow(x, c.title, std::chrono::seconds(30)) != 0;
            XCloseDisplay(x);
            if (!found) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));  // under way
            display.Stop();
        });
        ASSERT_TRUE(found) << c.title << ": no window appeared; " << run.err;
        EXPECT_EQ(run.exit_code, 0) << c.title << ": " << run.err;
        EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string>{c.file}) << c.title;
        const std::string bytes = ReadFile(folder / c.file);
        if (c.file.ends_with(".wav")) {
            ASSERT_GT(bytes.size(), 44u) << c.title;
            EXPECT_EQ(Le32(bytes, 40), bytes.size() - 44) << c.title;
        } else {
            EXPECT_TRUE(!bytes.empty() && bytes.back() == '\n') << c.title;
        }
    }
}

}  // namespace
