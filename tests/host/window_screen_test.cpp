// The window on the screen, on a virtual X server of the test's own: the size it
// opens at, and fullscreen and back, on a bare server and under a window manager.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/virtual_display.h"
#include "tests/support/x_windows.h"

namespace {

using std::chrono::seconds;

// Opens `program` on a screen of `screen` and returns its window's place.
WindowPlace OpeningPlace(const std::string& screen, const std::string& program, const std::string& title) {
    VirtualDisplay display(screen);
    if (display.name().empty()) return {};
    Display* x = XOpenDisplay(display.name().c_str());
    if (!x) return {};
    XSetErrorHandler(IgnoreXErrors);
    WindowPlace place;
    RunProgramAlongside(program, {"--no-sound"}, display.Environment(), [&] {
        Window window = FindWindow(x, title, seconds(30));
        if (!window) return;
        place = PlaceOf(x, window);
        AskToClose(x, window);
    });
    XCloseDisplay(x);
    return place;
}

// Twice the picture's 4:3 size where it fits the screen (with room for a title
// bar), else the largest 4:3 size that does: the card's 1440x1080 does not fit
// 1920x1080, and 1352x1014 is the largest whose width and height are whole.
TEST(WindowScreen, OpensAtTheLargestSizeThatFits) {
    if (!FileExists(TITLECARD_PATH)) GTEST_SKIP();
    struct Case {
        std::string screen, program, title;
        int width, height;
    };
    const Case cases[] = {
        {"1920x1080x24", TITLECARD_PATH, "titlecard", 1352, 1014},
        {"1920x1200x24", TITLECARD_PATH, "titlecard", 1440, 1080},
        {"1024x768x24", TITLECARD_PATH, "titlecard", 936, 702},
    };
    for (const Case& c : cases) {
        const WindowPlace place = OpeningPlace(c.screen, c.program, c.title);
        if (place.width == 0) GTEST_SKIP() << "no Xvfb to open a window on";
        EXPECT_EQ(place.width, c.width) << c.screen;
        EXPECT_EQ(place.height, c.height) << c.screen;
    }
}

// The picture's row across the middle of the screen, in the window at `place`:
// where the intro's picture (its background lit from the opening's fade-in on)
// begins and ends.
std::pair<int, int> MiddleRow(Display* x, const WindowPlace& place) {
    return LitSpan(x, place, DisplayHeight(x, DefaultScreen(x)) / 2);
}

void PressKey(const VirtualDisplay& display, Window window, const char* key) {
    RunProgram("/usr/bin/xdotool", {"key", "--window", std::to_string(window), key}, {"DISPLAY=" + display.name()});
}

// F11 makes the window the whole screen with the picture in its 4:3 box, and F11
// again puts it back where it was, showing the picture as before: with a window
// manager that keeps fullscreen windows, and on a bare X server, where the window
// covers the screen itself. On a 1600x1200 screen the 1280x960 window sits at
// (160, 120) and the fullscreen picture fills the screen.
TEST(WindowScreen, FullscreenAndBackWithAndWithoutAWindowManager) {
    if (::access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    for (bool with_manager : {false, true}) {
        const char* what = with_manager ? "with a window manager" : "without one";
        VirtualDisplay display("1600x1200x24");
        if (display.name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
        WindowManager manager(with_manager ? display.name() : "");
        if (with_manager && !manager.started()) GTEST_SKIP() << "no evilwm (scripts/install-deps test)";
        Display* x = XOpenDisplay(display.name().c_str());
        ASSERT_NE(x, nullptr);
        XSetErrorHandler(IgnoreXErrors);
        bool found = false;
        WindowPlace windowed, full, back;
        std::pair<int, int> windowed_row, full_row, back_row;
        const WindowPlace screen{0, 0, 1600, 1200};
        RunResult run = RunProgramAlongside(SPHEREINTRO_PATH, {"--frames", "5000"}, display.Environment(), [&] {
            Window window = FindWindow(x, "sphereintro", seconds(30));
            found = window != 0;
            if (!found) return;
            windowed = PlaceOf(x, window);
            // The picture fills the window once the background has faded in.
            const std::pair<int, int> box{windowed.x, windowed.x + windowed.width - 1};
            WaitUntil([&] { return (windowed_row = MiddleRow(x, windowed)) == box; }, seconds(30));
            PressKey(display, window, "F11");
            const std::pair<int, int> whole_row{0, 1599};
            WaitUntil([&] { return (full = PlaceOf(x, window)) == screen && (full_row = MiddleRow(x, full)) == whole_row; },
                      seconds(10));
            PressKey(display, window, "F11");
            WaitUntil([&] { return (back = PlaceOf(x, window)) == windowed && (back_row = MiddleRow(x, back)) == box; },
                      seconds(10));
            AskToClose(x, window);
        });
        XCloseDisplay(x);
        ASSERT_TRUE(found) << what << ": no window appeared; " << run.err;
        EXPECT_EQ(run.exit_code, 0) << what << ": " << run.err;
        EXPECT_EQ(windowed.width, 1280) << what;
        EXPECT_EQ(windowed_row, std::make_pair(windowed.x, windowed.x + 1279)) << what;
        EXPECT_EQ(full, screen) << what;
        EXPECT_EQ(full_row, std::make_pair(0, 1599)) << what;
        EXPECT_EQ(back, windowed) << what;
        EXPECT_EQ(back_row, windowed_row) << what;
    }
}

}  // namespace
