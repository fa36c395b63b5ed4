// Keeps the FM card in step with the display frames when the sound device
// drives the card. The device's crystal and the host's clock that paces the
// frames never quite agree: 50 ppm apart, the music would lose a timer tick to
// the picture every 15 minutes. So at each retrace the card's lead over the
// frames (the card samples made, less the samples that lie before this frame)
// is compared with the lead it should have (what the device's buffer and the
// resampler hold, so that what is heard is what the frame shows). A difference
// beyond a dead band of 20 ms, smoothed over about a second, trims the speed at
// which the resampler takes the card's samples: a lead that grows slows the
// card, one that shrinks speeds it up, by at most half a per cent (under 9
// cents of pitch; a real device needs a few hundredths of that).
//
// A device that keeps no real time (SDL's dummy device sleeps between requests
// and runs 3 to 9 per cent off) outruns any trim: when the smoothed lead
// strays by more than GrossErrorSamples the card is moved at once, skipping or
// holding that many samples, so the music stays within two ticks of the picture.
#pragma once

#include <cstdint>

namespace front {

class FrameLock {
public:
    // Retraces before the lead is steered: the device's first requests come in
    // a burst while it fills its buffers.
    static constexpr uint32_t SettleFrames = 35;
    // Frames over which the measured lead is smoothed (the card moves in steps
    // of a device buffer, about 500 samples).
    static constexpr double SmoothingFrames = 70;
    // Seconds in which a trim would take up a difference in lead.
    static constexpr double CorrectionSeconds = 4;
    // A difference this small (20 ms, the swing of a device that asks for a
    // buffer at a time) is left alone, so that the pitch holds still.
    static constexpr double DeadBandSamples = 1000;
    // 40 ms: two device buffers, three quarters of a timer tick.
    static constexpr int64_t GrossErrorSamples = 2000;

    // `lead_samples`: card samples made but not yet heard when all is well.
    FrameLock(uint32_t card_rate_hz, double lead_samples) : card_rate_hz_(card_rate_hz), target_lead_(lead_samples) {}

    struct Steer {
        double speed = 1.0;  // the device's speed factor
        int64_t move = 0;    // card samples to skip (positive) or hold back (negative) now
    };

    // At a retrace: `frame_samples` card samples lie before this frame, and the
    // card stands at `card_samples` (moves asked for included).
    Steer OnRetrace(uint64_t frame_samples, uint64_t card_samples);

private:
    uint32_t card_rate_hz_;
    double target_lead_;
    uint32_t seen_ = 0;
    double smoothed_ = 0;
};

}  // namespace front
