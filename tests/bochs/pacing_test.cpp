// The intro's display rate in Bochs's own time, read as in QEMU: SPHPACE.IMG's
// "frame F tick T" lines on port E9h over 60 s of the machine's time.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "tests/bochs/bochs_pc.h"
#include "tests/qemu/pace_marks.h"

namespace {

// Bochs times its retrace from a whole number of frames a second: 31468 lines a
// second (25175000 / 800, truncated) over 449 lines make 70, and a frame of
// 1000000 / 70 = 14285 us (tests/qemu/README.md).
constexpr double BochsFrameHz = 1e6 / 14285.0;  // 70.0035

TEST(BochsPacing, TheIntroMeetsEveryRetraceOverSixtySecondsOfTheMachinesTime) {
    BochsPc pc({SPHERE_PACE_IMG, std::chrono::seconds(200)});
    ASSERT_TRUE(pc.ready()) << pc.log();
    PaceSpan span;
    while (pc.process().Running() && span.ticks < MeasuredTicks) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        span = SpanOf(pc.Output());
    }
    ASSERT_GE(span.ticks, MeasuredTicks) << pc.log();
    RecordProperty("frames", int(span.frames));
    RecordProperty("ticks", int(span.ticks));
    RecordProperty("rate_mHz", int(std::lround(span.rate_hz() * 1000)));
    EXPECT_NEAR(span.rate_hz(), BochsFrameHz, BochsFrameHz * 0.0005) << span.frames << " frames in " << span.ticks;
    EXPECT_NEAR(span.rate_hz(), VgaFrameHz, VgaFrameHz * 0.002) << span.frames << " frames in " << span.ticks;
}

}  // namespace
