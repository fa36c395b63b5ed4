#include "app/hscplay/playback.h"

#include <cstdio>

#include "app/module_file.h"
#include "hw/fm/hsc_player.h"
#include "hw/fm/module_layout.h"

namespace app {

bool Playback::Start(const PlaybackOptions& options, const std::vector<uint8_t>& module, std::string* error) {
    module_ = module;
    const std::string& name = options.emulator.empty() ? hw::model::OplEmulatorNames().front() : options.emulator;
    std::unique_ptr<hw::model::OplEmulator> chip =
        name == NoEmulatorName ? hw::model::MakeSilentOpl()
                               : hw::model::MakeOplEmulator(name, hw::model::FmCard::SampleRateHz);
    if (chip == nullptr) {
        *error = "unknown FM emulator '" + name + "'";
        return false;
    }
    card_ = std::make_unique<hw::model::FmCard>(std::move(chip));
    if (!recorder_.Open(*card_, options.wav_path, options.wav_rate_hz, options.opl_log_path, error)) return false;
    end_ = options.end_sample;
    if (end_ != 0 && options.fade_samples != 0)
        card_->FadeOutBetween(end_ > options.fade_samples ? end_ - options.fade_samples : 0, end_);
    card_->SetTickObserver([this] { OnTick(); });

    card_->StartSong(module_.data(), ModuleLength(module_));
    if (!card_->playing()) {
        *error = "the module has no playable position";
        Abandon();
        return false;
    }
    last_where_ = fm::PlayerWhere();
    status_.position = last_where_.position;
    status_.pattern = module_[fm::OrderListOffset + last_where_.position];
    status_.row = last_where_.row;
    status_.speed = fm::PlayerSpeed();
    return true;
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

bool Playback::Finish(std::string* error) {
    card_->StopSong();
    if (std::string notice = recorder_.CutShortNotice(); !notice.empty())
        std::fprintf(stderr, "hscplay: %s\n", notice.c_str());
    std::vector<std::string> problems = recorder_.Commit();
    if (problems.empty()) return true;
    *error = problems.front();
    return false;
}

void Playback::Abandon() { recorder_.Discard(); }

}  // namespace app
