// The FM card's time when no sound device drives it: it follows the display
// frames. At retrace n the card has played up to the start of frame n; when the
// run ends, up to the end of the last frame.
#pragma once

#include <cstdint>

#include "hw/model/fm/fm_card.h"
#include "hw/model/run_control.h"
#include "hw/model/virtual_clock.h"

namespace hw::model {

class CardFollowsFrames : public RunObserver {
public:
    CardFollowsFrames(FmCard& card, FramePeriod period) : card_(card), period_(period) {}

    // Brings the card up to the start of display frame `frame`.
    void Follow(uint64_t frame) { card_.RenderUntil(SamplesBeforeFrame(frame, period_, FmCard::SampleRateHz)); }

    void OnRetrace(uint64_t frame) override { Follow(frame); }
    void OnEnd(bool) override { Follow(Run().frame() + 1); }

private:
    FmCard& card_;
    FramePeriod period_;
};

}  // namespace hw::model
