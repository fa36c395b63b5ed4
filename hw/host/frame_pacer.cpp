/*
 * Times each frame from a fixed base rather than from the previous wake-up, so that oversleeping
 * does not add up.
 */
#include "hw/host/frame_pacer.h"

#include <thread>

namespace host {

namespace {
constexpr auto MaxLag = std::chrono::milliseconds(100);
}  // namespace

std::chrono::nanoseconds FramePacer::FramesDuration(uint64_t frames, FramePeriod period) {
    // frames * dots / clock seconds, split so the product stays in 64 bits.
    uint64_t dots = frames * period.dots;
    uint64_t whole_s = dots / period.clock_hz;
    // Only the remainder is scaled: 250 dots at 100 Hz give 2 s and 50 * 10^9 / 100 = 500,000,000
    // ns.
    uint64_t rest_ns = (dots % period.clock_hz) * 1000000000ull / period.clock_hz;
    return std::chrono::seconds(whole_s) + std::chrono::nanoseconds(rest_ns);
}

void FramePacer::WaitUntilDue(uint64_t frame) {
    auto now = std::chrono::steady_clock::now();
    auto due = base_time_ + FramesDuration(frame - base_frame_, period_);
    // A frame 150 ms late becomes the new base; one 50 ms late returns at once and keeps the old
    // base.
    if (!started_ || due + MaxLag < now) {
        started_ = true;
        base_frame_ = frame;
        base_time_ = now;
        return;
    }
    if (due > now) std::this_thread::sleep_until(due);
}

}  // namespace host
