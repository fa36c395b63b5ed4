#include "front/frame_pacer.h"

namespace front {

std::chrono::nanoseconds FramePacer::FramesDuration(uint64_t frames, hw::model::FramePeriod period) {
    // frames * dots / clock seconds, split so the product stays in 64 bits for any run.
    uint64_t dots = frames * period.dots;
    uint64_t whole_s = dots / period.clock_hz;
    uint64_t rest_ns = (dots % period.clock_hz) * 1000000000ull / period.clock_hz;
    return std::chrono::seconds(whole_s) + std::chrono::nanoseconds(rest_ns);
}

void FramePacer::Start(uint64_t frame, TimePoint now) {
    started_ = true;
    first_frame_ = frame;
    first_due_ = now;
    started_at_ = now;
}

FramePacer::TimePoint FramePacer::Due(uint64_t frame) const {
    if (frame <= first_frame_) return first_due_;
    return first_due_ + std::chrono::duration_cast<Clock::Duration>(FramesDuration(frame - first_frame_, period_));
}

}  // namespace front
