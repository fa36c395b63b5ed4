// The live pacing's arithmetic: display frames as durations, exact to the nanosecond
// from the dot clock and the dots of a frame, for runs of any length; the due-time
// rule for late frames and pauses.
#include <gtest/gtest.h>

#include "front/frame_pacer.h"

namespace {

using front::FramePacer;

TEST(FramePacer, FramesAsDurationsFromTheDotClock) {
    struct Case {
        uint64_t frames;
        hw::model::FramePeriod period;
        int64_t nanoseconds;
    };
    const Case cases[] = {
        {0, hw::model::TextFrame, 0},
        // 900 dots x 449 lines at 28.322 MHz: 404100 / 28322000 s, 14.268 ms.
        {1, hw::model::TextFrame, 14268060},
        // As many frames as the clock has dots a second: exactly the dots of a frame in seconds.
        {28322000, hw::model::TextFrame, 404100 * int64_t(1000000000)},
        // A 32-bit frame count (two years at 70 Hz) still exact: the product fits in 64 bits.
        {4294967295u, hw::model::TextFrame, 61280851 * int64_t(1000000000) + 772809123},
        // 800 dots x 449 lines at 25.175 MHz: 359200 / 25175000 s.
        {25175000, hw::model::GraphicsFrame, 359200 * int64_t(1000000000)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacer::FramesDuration(c.frames, c.period).count(), c.nanoseconds) << c.frames;
}

TEST(SteadyClock, WaitsUntilTheDueTimeAndNotForOneThatHasPassed) {
    front::SteadyClock clock;
    FramePacer pacer(hw::model::TextFrame);
    pacer.Start(1, clock.Now());
    EXPECT_EQ(clock.WaitUntil(pacer.Due(8)), front::Clock::Duration::zero());  // seven frames later: 99.9 ms
    EXPECT_GE(clock.Now(), pacer.Due(8));
    const auto before = clock.Now();
    clock.WaitUntil(pacer.Due(1));
    EXPECT_LT(clock.Now() - before, FramePacer::FramesDuration(7, hw::model::TextFrame));
}

TEST(FramePacer, ALateFrameKeepsTheDueTimesOfTheFramesAfterIt) {
    FramePacer pacer(hw::model::GraphicsFrame);
    FramePacer::TimePoint start{};
    pacer.Start(1, start);
    EXPECT_EQ(pacer.Due(1), start);
    EXPECT_EQ(pacer.Due(71) - start, FramePacer::FramesDuration(70, hw::model::GraphicsFrame));
    // However late retrace 10 came, retrace 11 is due where it always was: the
    // program catches up instead of the pacing starting again from "now".
    EXPECT_EQ(pacer.Due(11) - start, FramePacer::FramesDuration(10, hw::model::GraphicsFrame));
    // A pause of 3 s moves every later due time on by 3 s.
    pacer.Resume(std::chrono::seconds(3));
    EXPECT_EQ(pacer.Due(11) - start,
              FramePacer::FramesDuration(10, hw::model::GraphicsFrame) + std::chrono::seconds(3));
}

}  // namespace
