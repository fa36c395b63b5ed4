// Both programs in their SDL window, on a virtual X server of the test's own: the
// window opens, is paced at the display's frame rate, and the run ends as it does
// headless, with the same files. Skipped where no Xvfb is installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace {

struct TimedRun {
    RunResult result;
    double seconds;
};

TimedRun RunInWindow(const VirtualDisplay& display, const std::string& program, const std::vector<std::string>& args) {
    auto start = std::chrono::steady_clock::now();
    RunResult result = RunProgram(program, args, display.Environment());
    return {result, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

TEST(Window, BothProgramsRunPacedInAWindowAndEndAsHeadless) {
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    // About 70 display frames a second in either mode: a run of N frames lasts at least N / 70.1 s.
    constexpr double FramesPerSecond = 70.1;

    TempFolder folder;
    TimedRun intro = RunInWindow(display, SPHEREINTRO_PATH, {"--frames", "35", "--trace", folder / "t.txt"});
    EXPECT_EQ(intro.result.exit_code, 0) << intro.result.err;
    EXPECT_EQ(intro.result.out, "");  // cut short by the frame limit
    EXPECT_GE(intro.seconds, 35 / FramesPerSecond);
    RunResult headless = RunProgram(SPHEREINTRO_PATH, {"--headless", "--frames", "35", "--trace", folder / "h.txt"});
    EXPECT_EQ(ReadFile(folder / "t.txt"), ReadFile(folder / "h.txt"));

    if (!FileExists(TITLECARD_PATH)) return;
    TimedRun card = RunInWindow(display, TITLECARD_PATH,
                                {"--key-at", "3", "--close-at-end", "--dump", "44:" + (folder / "exit.bin")});
    EXPECT_EQ(card.result.exit_code, 0) << card.result.err;
    EXPECT_EQ(card.result.out, "- burp -\n");
    EXPECT_GE(card.seconds, 44 / FramesPerSecond);
    RunResult card_headless =
        RunProgram(TITLECARD_PATH, {"--headless", "--key-at", "3", "--dump", "44:" + (folder / "exit_h.bin")});
    EXPECT_EQ(ReadFile(folder / "exit.bin"), ReadFile(folder / "exit_h.bin"));
}

// After the program's end the window shows the screen DOS leaves, until the frame
// limit here (a viewer's key or close otherwise); the program's output and exit are as ever.
TEST(Window, ShowsTheScreenDosLeavesUntilTheFrameLimit) {
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    if (!FileExists(TITLECARD_PATH)) GTEST_SKIP() << "no titlecard in this build";
    TempFolder folder;
    constexpr int LastFrame = 120;  // the card ends by itself at frame 44
    TimedRun card =
        RunInWindow(display, TITLECARD_PATH,
                    {"--key-at", "3", "--frames", std::to_string(LastFrame), "--pacing-log", folder / "pacing.txt"});
    EXPECT_EQ(card.result.exit_code, 0) << card.result.err;
    EXPECT_EQ(card.result.out, "- burp -\n");
    EXPECT_GE(card.seconds, LastFrame / 70.1);
    // Every display frame up to the limit was shown, the ending's as well.
    std::string log = ReadFile(folder / "pacing.txt");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), LastFrame) << log.substr(0, 200);
}

}  // namespace
