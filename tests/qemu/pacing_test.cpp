// The intro's display rate in QEMU's own time: SPHPACE.IMG writes "frame F tick
// T" to port E9h at the first frame after each 18th timer tick. Over 60 s of
// the machine's time, frames over ticks (the PIT's 1193182 / 65536 Hz) give the
// rate at which the program met the VGA's retraces, whatever the host's load.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "tests/qemu/pace_marks.h"
#include "tests/qemu/qemu_pc.h"

namespace {

// QEMU times its retrace in whole nanoseconds a character: 8 dots at 25.175 MHz
// are 317.775 ns, which it takes as 317, so its frame of 100 x 449 characters
// lasts 14.2333 ms instead of 14.2682 ms (tests/qemu/README.md).
constexpr double QemuFrameHz = 1e9 / (317.0 * 100 * 449);  // 70.258

TEST(QemuPacing, TheIntroMeetsEveryRetraceOverSixtySecondsOfTheMachinesTime) {
    QemuSetup setup{SPHERE_PACE_IMG};
    setup.time_limit = std::chrono::seconds(200);
    QemuPc pc(setup);
    ASSERT_TRUE(pc.ready()) << pc.log();
    PaceSpan span;
    while (pc.process().Running() && span.ticks < MeasuredTicks) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        span = SpanOf(pc.DebugConsole());
    }
    ASSERT_GE(span.ticks, MeasuredTicks) << pc.DebugConsole();
    RecordProperty("frames", int(span.frames));
    RecordProperty("ticks", int(span.ticks));
    RecordProperty("rate_mHz", int(std::lround(span.rate_hz() * 1000)));
    // One frame either way at each end of the span: 0.03 %.
    EXPECT_NEAR(span.rate_hz(), QemuFrameHz, QemuFrameHz * 0.0005) << span.frames << " frames in " << span.ticks;
    EXPECT_NEAR(span.rate_hz(), VgaFrameHz, VgaFrameHz * 0.003) << span.frames << " frames in " << span.ticks;
}

}  // namespace
