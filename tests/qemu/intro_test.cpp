// The real SPHERE.IMG booted from QEMU's floppy drive. Screendumps, each taken
// with the machine paused, over the whole run are host frames in increasing
// order; ESC, sent through QMP while the VM is paused in a typed page, reaches
// the program through QEMU's 8042 with IRQ 1 masked and ends the show as the
// host's --esc-at does; the PC then shows the sign-off line and the loader's
// closing line, and a key restarts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "tests/qemu/frame_order.h"
#include "tests/qemu/qemu_pc.h"
#include "tests/support/run_program.h"

namespace {

constexpr int IntroWidth = 640;
constexpr int FramesBeforeEscape = 1400;  // the opening, the fly-in and the first page
constexpr int EscapeFrom = 430;           // ESC once a capture is in the first page's typing
constexpr int OpeningFrames = 205;
constexpr int FlyFrames = 200;
constexpr int ClosingFrames = 206;
constexpr int EscapeLatencyFrames = 4;
constexpr auto CaptureEvery = std::chrono::milliseconds(150);
constexpr auto SecondLookAfter = std::chrono::milliseconds(3);

// "pic0: irr=00 imr=ba isr=00 ..." (QEMU's monitor): the first controller's mask.
int MasterPicMask(QemuPc& pc) {
    std::string text = pc.qmp().Human("info pic");
    size_t at = text.find("imr=", text.find("\npic0:"));  // not "ioapic0:"
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + 4, 2), nullptr, 16);
}

struct IntroRun {
    std::vector<IntroCapture> captures;
    int escape_seen_at = 0;  // the frame of the capture at which ESC was sent
    int mask_during_show = -1;
    int mask_after_exit = -1;
    std::string debug_console;
    std::vector<std::string> exit_screen;
    bool restarted = false;
};

// One look at the screen with the VM paused; nothing once the program has left
// graphics mode.
std::optional<Picture> Look(QemuPc& pc) {
    if (!pc.Pause()) return std::nullopt;
    Picture screen = pc.Screendump();
    if (screen.width != IntroWidth) return std::nullopt;
    return screen;
}

// Captures until the program has ended, sending ESC after the first capture in
// a typed page; then the exit screen, and a key. Each moment has two looks a few
// milliseconds apart: a pause can fall while the program draws (after a
// retrace, before its next wait), where the screen is no frame; one of the two
// must show one.
IntroRun RunIntro(QemuPc& pc, const FrameIndex& before) {
    IntroRun run;
    for (int moment = 0; pc.process().Running() && pc.DebugConsole().find("exit code") == std::string::npos; ++moment) {
        std::this_thread::sleep_for(CaptureEvery);
        bool send_escape = false;
        for (int look = 1; look <= 2; ++look) {
            if (look == 2) std::this_thread::sleep_for(SecondLookAfter);
            std::optional<Picture> screen = Look(pc);
            if (screen) {
                IntroCapture capture{*screen, run.escape_seen_at != 0, {}, {}, 0, moment};
                const std::vector<int>& frames = before.FramesShowing(*screen);
                if (!run.escape_seen_at && !frames.empty() && frames.front() >= EscapeFrom) {
                    run.escape_seen_at = frames.front();
                    run.mask_during_show = MasterPicMask(pc);
                    send_escape = true;
                }
                run.captures.push_back(capture);
            }
            pc.Resume();
            // QEMU drops input while the VM is stopped.
            if (send_escape) {
                pc.SendKey("esc");
                break;
            }
        }
    }
    run.debug_console = pc.DebugConsole();
    // The closing line comes after "exit code": a key typed before it ends is not counted.
    run.exit_screen = pc.TextLinesOnceShowing(ClosingLine, std::chrono::seconds(10));
    pc.Pause();
    run.mask_after_exit = MasterPicMask(pc);
    pc.Resume();
    pc.SendKey("spc");
    run.restarted = pc.process().WaitForExit(std::chrono::seconds(20)) && pc.process().exit_code() == 0;
    return run;
}

// The ESC frame the host must be given: ESC is sent as the VM goes on after the
// capture of frame F and read at the program's next poll of the keyboard, once a
// frame after the retrace: at frame F or a few later. The first whose frames the
// later captures show.
int FindEscapeFrame(std::vector<IntroCapture>& captures, int seen_at, const FrameIndex& before) {
    int best = 0, best_missing = 1 << 30;
    for (int esc_at = seen_at; esc_at <= seen_at + EscapeLatencyFrames && best_missing > 0; ++esc_at) {
        FrameIndex after = IntroFrames(SPHEREINTRO_BIN, seen_at, IntroLastFrame(SPHEREINTRO_BIN, esc_at), esc_at);
        FindFrames(captures, before, after);
        int missing = 0;
        for (const IntroCapture& capture : captures) missing += capture.after_escape && capture.frames.empty();
        if (missing < best_missing) best = esc_at, best_missing = missing;
    }
    return best;
}

bool SomeCaptureWithin(const std::vector<IntroCapture>& captures, int first, int last) {
    return std::any_of(captures.begin(), captures.end(),
                       [&](const IntroCapture& c) { return c.assigned >= first && c.assigned <= last; });
}

std::string TrimmedLine(const std::string& line) { return line.substr(0, line.find_last_not_of(' ') + 1); }

TEST(QemuIntro, CapturesAreHostFramesInOrderAndEscEndsTheShow) {
    FrameIndex before = IntroFrames(SPHEREINTRO_BIN, 1, FramesBeforeEscape, std::nullopt);
    ASSERT_GT(before.size(), 1000u) << "the host's frames";
    QemuPc pc({SPHERE_IMG});
    ASSERT_TRUE(pc.ready()) << pc.log();
    ASSERT_TRUE(pc.WaitForDebugConsole("sectors loaded", std::chrono::seconds(30))) << pc.DebugConsole();
    IntroRun run = RunIntro(pc, before);
    ASSERT_NE(run.escape_seen_at, 0) << "no capture in a typed page\n" << DescribeCaptures(run.captures);

    int esc_at = FindEscapeFrame(run.captures, run.escape_seen_at, before);
    int last = IntroLastFrame(SPHEREINTRO_BIN, esc_at);
    FrameIndex after = IntroFrames(SPHEREINTRO_BIN, run.escape_seen_at, last, esc_at);
    FindFrames(run.captures, before, after);
    FindViewsBeforeTheRetrace(run.captures, SPHEREINTRO_BIN, esc_at);
    EXPECT_EQ(AssignIncreasingFrames(run.captures), 0) << DescribeCaptures(run.captures);
    int views = int(std::count_if(run.captures.begin(), run.captures.end(),
                                  [](const IntroCapture& c) { return c.frames.empty() && c.before_retrace; }));
    int drawing =
        int(std::count_if(run.captures.begin(), run.captures.end(), [](const IntroCapture& c) { return !c.assigned; }));
    RecordProperty("captures", int(run.captures.size()));
    RecordProperty("views_before_the_retrace", views);
    RecordProperty("looks_without_a_frame", drawing);
    RecordProperty("esc_at", esc_at);

    EXPECT_TRUE(SomeCaptureWithin(run.captures, 1, OpeningFrames)) << "the opening";
    EXPECT_TRUE(SomeCaptureWithin(run.captures, OpeningFrames + 1, OpeningFrames + FlyFrames)) << "the fly-in";
    EXPECT_TRUE(SomeCaptureWithin(run.captures, OpeningFrames + FlyFrames + 1, esc_at)) << "a typed page";
    EXPECT_TRUE(SomeCaptureWithin(run.captures, esc_at + 1, last - ClosingFrames - FlyFrames)) << "after ESC";
    EXPECT_TRUE(SomeCaptureWithin(run.captures, last - ClosingFrames - FlyFrames + 1, last - ClosingFrames))
        << "the fly-out";
    EXPECT_TRUE(SomeCaptureWithin(run.captures, last - ClosingFrames + 1, last)) << "the closing";

    // The keyboard interrupt masked during the show and unmasked at its end.
    EXPECT_EQ(run.mask_during_show & 0x02, 0x02) << run.mask_during_show;
    EXPECT_EQ(run.mask_after_exit & 0x02, 0x00) << run.mask_after_exit;
    RunResult host = RunProgram(SPHEREINTRO_BIN, {"--headless", "--esc-at", std::to_string(esc_at)});
    ASSERT_EQ(host.exit_code, 0);
    EXPECT_NE(run.debug_console.find(WithDosLineEnds(host.out) + "exit code 0\r\n"), std::string::npos)
        << run.debug_console;
    ASSERT_GE(run.exit_screen.size(), 2u);
    EXPECT_EQ(TrimmedLine(run.exit_screen[0]) + "\n", host.out);
    EXPECT_EQ(TrimmedLine(run.exit_screen[1]), ClosingLine);
    EXPECT_TRUE(run.restarted) << "a key after the end restarts the PC (QEMU ends at the reset)";
}

}  // namespace
