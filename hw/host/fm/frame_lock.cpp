/*
 * Folds one lead measurement per retrace into a running mean, then turns that mean's drift from
 * its settled value into a clamped speed factor.
 */
#include "hw/host/fm/frame_lock.h"

#include <algorithm>

#include "hw/host/present/resampler.h"

namespace host {

double FrameLock::OnRetrace(uint64_t frame_samples, uint64_t card_samples) {
    const double lead = double(card_samples) - double(frame_samples);
    // A plain mean over the first frames, then an exponential one.
    ++seen_;
    // Leads of 1000 and 1200 give means of 1000 and 1100; from the 70th on, a new lead weighs
    // 1/70.
    smoothed_ += (lead - smoothed_) / std::min(double(seen_), SmoothingFrames);
    if (seen_ < SettleFrames) return 1.0;
    if (!settled_) {
        settled_ = true;
        kept_lead_ = smoothed_;
    }
    double trim = -(smoothed_ - kept_lead_) / (card_rate_hz_ * CorrectionSeconds);
    return 1.0 + std::clamp(trim, -Resampler::MaxSpeedTrim, Resampler::MaxSpeedTrim);
}

}  // namespace host
