// The intro's display rate in QEMU's own time: SPHPACE.IMG writes "frame F tick
// T" to port E9h at the first frame after each 18th timer tick. Over 60 s of
// the machine's time, frames over ticks (the PIT's 1193182 / 65536 Hz) give the
// rate at which the program met the VGA's retraces, whatever the host's load.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <thread>

#include "tests/qemu/qemu_pc.h"

namespace {

constexpr double TickHz = 1193182.0 / 65536.0;
constexpr double VgaFrameHz = 25175000.0 / (800.0 * 449.0);  // 70.086: 800 dots a line, 449 lines
// QEMU times its retrace in whole nanoseconds a character: 8 dots at 25.175 MHz
// are 317.775 ns, which it takes as 317, so its frame of 100 x 449 characters
// lasts 14.2333 ms instead of 14.2682 ms (tests/qemu/README.md).
constexpr double QemuFrameHz = 1e9 / (317.0 * 100 * 449);  // 70.258
constexpr uint32_t MeasuredTicks = 1100;                  // 60.4 s

struct Mark {
    long frame;
    long tick;
};

std::vector<Mark> Marks(const std::string& console) {
    std::vector<Mark> marks;
    std::istringstream lines(console);
    for (std::string line; std::getline(lines, line);) {
        Mark mark{};
        if (std::sscanf(line.c_str(), "frame %ld tick %ld", &mark.frame, &mark.tick) == 2) marks.push_back(mark);
    }
    return marks;
}

TEST(QemuPacing, TheIntroMeetsEveryRetraceOverSixtySecondsOfTheMachinesTime) {
    QemuSetup setup{SPHERE_PACE_IMG};
    setup.time_limit = std::chrono::seconds(200);
    QemuPc pc(setup);
    ASSERT_TRUE(pc.ready()) << pc.log();
    std::vector<Mark> marks;
    while (pc.process().Running()) {
        marks = Marks(pc.DebugConsole());
        if (marks.size() >= 2 && marks.back().tick - marks.front().tick >= long(MeasuredTicks)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_GE(marks.size(), 2u) << pc.DebugConsole();
    long frames = marks.back().frame - marks.front().frame;
    long ticks = marks.back().tick - marks.front().tick;
    ASSERT_GE(ticks, long(MeasuredTicks)) << pc.DebugConsole();
    double rate_hz = double(frames) / double(ticks) * TickHz;
    RecordProperty("frames", int(frames));
    RecordProperty("ticks", int(ticks));
    RecordProperty("rate_mHz", int(std::lround(rate_hz * 1000)));
    // One frame either way at each end of the span: 0.03 %.
    EXPECT_NEAR(rate_hz, QemuFrameHz, QemuFrameHz * 0.0005) << frames << " frames in " << ticks << " ticks";
    EXPECT_NEAR(rate_hz, VgaFrameHz, VgaFrameHz * 0.003) << frames << " frames in " << ticks << " ticks";
}

}  // namespace
