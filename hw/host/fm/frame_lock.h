// Keeps the FM card in step with the display frames when the sound device
// drives the card. The device's crystal and the host's clock that paces the
// frames never quite agree: 50 ppm apart, the music would lose a timer tick to
// the picture every 15 minutes. So at each retrace the card's lead over the
// frames (the card samples made, less the samples that lie before this frame)
// is compared with its lead once the device has settled, and the difference,
// smoothed over about a second, trims the speed at which the resampler takes
// the card's samples: a lead that grows slows the card, one that shrinks
// speeds it up, by at most half a per cent (under 9 cents of pitch; a real
// drift needs a few thousandths of that).
#pragma once

#include <cstdint>

namespace host {

class FrameLock {
public:
    // Retraces before the lead is taken as the one to keep: the device's first
    // requests come in a burst while it fills its buffers.
    static constexpr uint32_t SettleFrames = 35;
    // Frames over which the measured lead is smoothed (the card moves in steps
    // of a device buffer, about 1000 samples).
    static constexpr double SmoothingFrames = 70;
    // Seconds in which a trim would take up a difference in lead.
    static constexpr double CorrectionSeconds = 4;

    explicit FrameLock(uint32_t card_rate_hz) : card_rate_hz_(card_rate_hz) {}

    // At a retrace: `frame_samples` card samples lie before this frame, and the
    // card has made `card_samples`. Returns the speed factor for the device.
    double OnRetrace(uint64_t frame_samples, uint64_t card_samples);

    // The card's lead over the frames now, less the lead it keeps, in samples.
    double error_samples() const { return settled_ ? smoothed_ - kept_lead_ : 0; }

private:
    uint32_t card_rate_hz_;
    uint32_t seen_ = 0;
    bool settled_ = false;
    double smoothed_ = 0;
    double kept_lead_ = 0;
};

}  // namespace host
