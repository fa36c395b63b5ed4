// The FM card played live on a sound device: the device's thread renders the
// card (holding the card's lock), so the music is ticked by the samples it asks
// for, never by the wall clock. At each retrace the card's lead over the display
// frames is steered (frame_lock.h) so that what is heard is what the frame shows.
// The device starts with the first frame; a device that goes away leaves the
// card following the frames, silently, with one line that says so.
#pragma once

#include <cstdint>
#include <optional>

#include "base/status.h"
#include "front/frame_lock.h"
#include "front/sound_device.h"
#include "hw/model/fm/card_clock.h"
#include "hw/model/fm/installed_card.h"
#include "hw/model/run_control.h"

namespace front {

class CardSound : public hw::model::RunObserver {
public:
    CardSound(hw::model::InstalledCard& installed, SoundDevice& device, hw::model::FramePeriod period);

    // Opens the device, paused until the first retrace.
    base::Status Open();

    // Pause: the device asks for nothing, so the card's clock and its music stand still.
    void Pause(bool paused) { device_.Pause(paused); }

    void OnRetrace(uint64_t frame) override;
    void OnEnd(bool by_itself) override;

private:
    hw::model::InstalledCard& installed_;
    SoundDevice& device_;
    hw::model::FramePeriod period_;
    hw::model::CardFollowsFrames frames_;  // once the device is gone
    std::optional<FrameLock> lock_;        // from the first retrace
};

// Closes a device that has gone away, and says so: true when it had.
bool CloseLostDevice(SoundDevice& device);

}  // namespace front
