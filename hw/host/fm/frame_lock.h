// Keeps the FM card in step with the display frames when the sound device
// drives the card. The device's crystal and the host's clock that paces the
// frames never quite agree: 50 ppm apart, the music would lose a timer tick to
// the picture every 15 minutes. So at each retrace the card's lead over the
// frames (the card samples made, less the samples that lie before this frame)
// is compared with its lead once the device has settled, and the difference,
// smoothed over about a second, trims the speed at which the resampler takes
// the card's samples: a lead that grows slows the card, one that shrinks
// speeds it up, by at most half a per cent (under 9 cents of pitch; a real
// device needs a few hundredths of that).
//
// A device that keeps no real time (SDL's dummy device sleeps between requests
// and runs 5 to 9 per cent slow) outruns any trim: when the smoothed lead
// strays by more than GrossErrorSamples the card is moved at once, skipping or
// holding that many samples, so the music stays within two ticks of the picture.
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
    // 40 ms: two device buffers, three quarters of a timer tick.
    static constexpr int64_t GrossErrorSamples = 2000;

    explicit FrameLock(uint32_t card_rate_hz) : card_rate_hz_(card_rate_hz) {}

    struct Steer {
        double speed = 1.0;  // the device's speed factor
        int64_t move = 0;    // card samples to skip (positive) or hold back (negative) now
    };

    // At a retrace: `frame_samples` card samples lie before this frame, and the
    // card stands at `card_samples` (moves asked for included).
    Steer OnRetrace(uint64_t frame_samples, uint64_t card_samples);

private:
    uint32_t card_rate_hz_;
    uint32_t seen_ = 0;
    bool settled_ = false;
    double smoothed_ = 0;
    double kept_lead_ = 0;
};

}  // namespace host
