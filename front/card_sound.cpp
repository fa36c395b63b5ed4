#include "front/card_sound.h"

#include <mutex>

#include "base/messages.h"

namespace front {

bool CloseLostDevice(SoundDevice& device) {
    if (!device.is_open() || !device.lost()) return false;
    base::PrintMessage("the sound device went away; the music goes on silently");
    device.Close();
    return true;
}

CardSound::CardSound(hw::model::InstalledCard& installed, SoundDevice& device, hw::model::FramePeriod period)
    : installed_(installed), device_(device), period_(period), frames_(*installed.card, period) {}

base::Status CardSound::Open() {
    hw::model::InstalledCard* installed = &installed_;
    return device_.Open(
        hw::model::FmCard::SampleRateHz,
        [installed](int16_t* out, size_t count) {
            std::lock_guard lock(installed->lock);
            installed->card->Render(out, count);
        },
        /*start=*/false);
}

void CardSound::OnRetrace(uint64_t frame) {
    CloseLostDevice(device_);
    if (!device_.is_open()) {
        // The card's time follows the frames from here, silently.
        frames_.Follow(frame);
        return;
    }
    if (!lock_) {
        // The card's time begins with the first frame's, not while the window
        // and the program get going.
        lock_.emplace(hw::model::FmCard::SampleRateHz, device_.lead_samples());
        device_.Pause(false);
    }
    const uint64_t frame_samples = hw::model::SamplesBeforeFrame(frame, period_, hw::model::FmCard::SampleRateHz);
    FrameLock::Steer steer = lock_->OnRetrace(frame_samples, device_.source_samples());
    device_.SetSpeed(steer.speed);
    if (steer.move != 0) device_.Move(steer.move);
}

void CardSound::OnEnd(bool by_itself) {
    if (device_.is_open()) {
        device_.Close();
    } else {
        frames_.OnEnd(by_itself);
    }
}

}  // namespace front
