#include "app/hscplay/playback.h"

#include <cstdio>

#include "app/module_file.h"
#include "base/messages.h"
#include "hw/fm/hsc_player.h"
#include "hw/fm/module_layout.h"
#include "hw/model/fm/opl_emulators.h"

namespace app {

base::Status Playback::Start(const PlaybackOptions& options, const std::vector<uint8_t>& module) {
    module_ = module;
    std::unique_ptr<hw::model::OplChip> chip;
    if (options.emulator == NoEmulatorName) {
        chip = hw::model::MakeSilentChip();
    } else {
        const hw::model::OplEmulator* emulator =
            options.emulator.empty() ? &hw::model::DefaultOplEmulator() : hw::model::FindOplEmulator(options.emulator);
        if (emulator == nullptr) return base::Failure("unknown FM emulator '" + options.emulator + "'");
        chip = emulator->make(hw::model::FmCard::SampleRateHz);
    }
    card_ = std::make_unique<hw::model::FmCard>(std::move(chip));
    if (base::Status opened = recorder_.Open(*card_, options.files); !opened) return opened;
    end_ = options.end_sample;
    if (end_ != 0 && options.fade_samples != 0)
        card_->FadeOutBetween(end_ > options.fade_samples ? end_ - options.fade_samples : 0, end_);
    card_->SetTickObserver([this] { OnTick(); });

    card_->StartSong(module_.data(), ModuleLength(module_));
    if (!card_->playing()) {
        Abandon();
        return base::Failure("the module has no playable position");
    }
    last_where_ = fm::PlayerWhere();
    status_.position = last_where_.position;
    status_.pattern = module_[fm::OrderListOffset + last_where_.position];
    status_.row = last_where_.row;
    status_.speed = fm::PlayerSpeed();
    return {};
}

void Playback::OnTick() {
    fm::PlayerPosition where = fm::PlayerWhere();
    status_.ticks = card_->song_ticks();
    status_.speed = fm::PlayerSpeed();
    if (where.position == last_where_.position && where.row == last_where_.row) return;
    // A row was played on this tick: the one the player stood at before it.
    status_.position = last_where_.position;
    status_.pattern = module_[fm::OrderListOffset + last_where_.position];
    status_.row = last_where_.row;
    last_where_ = where;
    skipped_ = false;
}

void Playback::Skip(int steps) {
    // Skips before the next row is played count from the place skipped to.
    int target = int(skipped_ ? last_where_.position : status_.position.load()) + steps;
    if (steps < 0) {
        // Back over jump entries to the nearest position holding a pattern.
        while (target > 0 && module_[fm::OrderListOffset + target] > fm::OrderLastPattern) --target;
        if (target < 0) target = 0;
    }
    fm::PlayerJumpTo(uint8_t(target));
    last_where_ = fm::PlayerWhere();
    skipped_ = true;
}

void Playback::ToggleMute(uint8_t channel) { card_->SetChannelMuted(channel, !card_->channel_muted(channel)); }

size_t Playback::Render(int16_t* out, size_t count) {
    if (uint64_t end = end_; end != 0) {
        uint64_t left = end > card_->sample_position() ? end - card_->sample_position() : 0;
        if (count > left) count = static_cast<size_t>(left);
    }
    card_->Render(out, count);
    status_.samples = card_->sample_position();
    return count;
}

base::Status Playback::Finish() {
    card_->StopSong();
    recorder_.FinishWriting();
    if (base::Status whole = recorder_.CheckWhole(); !whole) base::PrintMessage(whole.problem());
    return recorder_.Commit();
}

void Playback::Abandon() { recorder_.Discard(); }

}  // namespace app
