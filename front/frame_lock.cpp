#include "front/frame_lock.h"

#include <algorithm>

#include "output/device_resampler.h"

namespace front {

FrameLock::Steer FrameLock::OnRetrace(uint64_t frame_samples, uint64_t card_samples) {
    const double lead = double(card_samples) - double(frame_samples);
    // A plain mean over the first frames, then an exponential one.
    ++seen_;
    smoothed_ += (lead - smoothed_) / std::min(double(seen_), SmoothingFrames);
    if (seen_ < SettleFrames) return {};
    Steer steer;
    const double error = smoothed_ - target_lead_;
    if (error > GrossErrorSamples || error < -GrossErrorSamples) {
        // The card's place moves at once (the device makes the move good at its
        // next requests), and its smoothed lead with it.
        steer.move = -int64_t(error);
        smoothed_ = target_lead_;
    }
    const double left = smoothed_ - target_lead_;
    const double beyond = left - std::clamp(left, -DeadBandSamples, DeadBandSamples);
    const double trim = -beyond / (card_rate_hz_ * CorrectionSeconds);
    steer.speed = 1.0 + std::clamp(trim, -output::DeviceResampler::MaxSpeedTrim, output::DeviceResampler::MaxSpeedTrim);
    return steer;
}

}  // namespace front
