// The real SPHERE.IMG booted in Bochs under an X server of the test's own:
// screenshots of its window over the whole run are host frames in increasing
// order, and ESC typed into the window (xdotool) ends the show with the
// sign-off line. ESC anywhere from the start to the end of the first page's
// typing gives the host's show of --esc-at 406 frame for frame; the test types
// it in the fly-in or the first page.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "tests/bochs/bochs_pc.h"
#include "tests/qemu/frame_order.h"
#include "tests/support/run_program.h"

namespace {

constexpr int WindowWidth = 636;  // of the intro's 640: what the window shows
constexpr int FramesBeforeEscape = 800;
constexpr int EscapeFrom = 250;
constexpr int EscapeUntil = 600;
constexpr int HostEscape = 406;  // stands for any ESC up to the first page's end of typing
constexpr int OpeningFrames = 205;
constexpr int FlyFrames = 200;
constexpr int ClosingFrames = 206;
constexpr auto CaptureEvery = std::chrono::milliseconds(50);
// A grab that shows no frame (a view before the retrace, or Bochs's window
// caught halfway through drawing) is taken again at once, up to three times.
constexpr int Looks = 3;

bool SomeCaptureWithin(const std::vector<IntroCapture>& captures, int first, int last) {
    return std::any_of(captures.begin(), captures.end(),
                       [&](const IntroCapture& c) { return c.assigned >= first && c.assigned <= last; });
}

TEST(BochsIntro, WindowShotsAreHostFramesInOrderAndEscEndsTheShow) {
    FrameIndex before = IntroFrames(SPHEREINTRO_BIN, 1, FramesBeforeEscape, std::nullopt, WindowWidth);
    int last = IntroLastFrame(SPHEREINTRO_BIN, HostEscape);
    FrameIndex after = IntroFrames(SPHEREINTRO_BIN, EscapeFrom, last, HostEscape, WindowWidth);
    BochsPc pc({SPHERE_IMG});
    ASSERT_TRUE(pc.ready()) << pc.log();
    ASSERT_TRUE(pc.WaitForOutput("sectors loaded", std::chrono::seconds(30))) << pc.log();
    std::vector<IntroCapture> captures;
    bool escaped = false;
    for (int moment = 0; pc.process().Running() && pc.Output().find("exit code") == std::string::npos; ++moment) {
        std::this_thread::sleep_for(CaptureEvery);
        for (int look = 1; look <= Looks; ++look) {
            IntroCapture capture{pc.Grab(WindowWidth), escaped, {}, {}, 0, moment};
            const FrameIndex& index = escaped ? after : before;
            capture.frames = index.FramesShowing(capture.picture);
            bool seen = !capture.frames.empty();
            if (!escaped && seen && capture.frames.front() >= EscapeFrom && capture.frames.front() <= EscapeUntil) {
                pc.TypeKey("Escape");
                escaped = true;
            }
            captures.push_back(capture);
            if (seen) break;
        }
    }
    ASSERT_TRUE(escaped) << DescribeCaptures(captures);
    ASSERT_TRUE(pc.WaitForOutput("exit code 0", std::chrono::seconds(30))) << pc.log();
    KeepTheProgramsCaptures(captures);
    FindViewsBeforeTheRetrace(captures, SPHEREINTRO_BIN, HostEscape, WindowWidth);
    EXPECT_EQ(AssignIncreasingFrames(captures), 0) << DescribeCaptures(captures);
    RecordProperty("captures", int(captures.size()));
    RecordProperty("moments", captures.empty() ? 0 : captures.back().moment + 1);
    RecordProperty("views_before_the_retrace",
                   int(std::count_if(captures.begin(), captures.end(),
                                     [](const IntroCapture& c) { return c.frames.empty() && c.before_retrace; })));
    EXPECT_TRUE(SomeCaptureWithin(captures, 1, OpeningFrames)) << "the opening";
    EXPECT_TRUE(SomeCaptureWithin(captures, OpeningFrames + 1, OpeningFrames + FlyFrames)) << "the fly-in";
    EXPECT_TRUE(SomeCaptureWithin(captures, last - ClosingFrames - FlyFrames + 1, last - ClosingFrames))
        << "the fly-out";
    EXPECT_TRUE(SomeCaptureWithin(captures, last - ClosingFrames + 1, last)) << "the closing";
    RunResult host = RunProgram(SPHEREINTRO_BIN, {"--headless", "--esc-at", std::to_string(HostEscape)});
    EXPECT_NE(pc.Output().find(WithDosLineEnds(host.out) + "exit code 0\r\n"), std::string::npos) << pc.Output();
}

}  // namespace
