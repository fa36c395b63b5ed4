#include "app/hscplay/playback.h"

#include <cstdio>

#include "hw/fm/hsc_player.h"
#include "hw/host/fm/module_file.h"

namespace host {

bool Playback::Start(const PlaybackOptions& options, const std::vector<uint8_t>& module, std::string* error) {
    module_ = module;
    const std::string& name = options.emulator.empty() ? OplEmulatorNames().front() : options.emulator;
    std::unique_ptr<OplEmulator> chip = MakeOplEmulator(name, FmCard::SampleRateHz);
    if (chip == nullptr) {
        *error = "unknown FM emulator '" + name + "'";
        return false;
    }
    card_ = std::make_unique<FmCard>(options.heard ? std::move(chip) : nullptr);
    if (!options.opl_log_path.empty()) {
        if (!log_.Open(options.opl_log_path, error)) return false;
        log_open_ = true;
        card_->SetWriteRecorder([this](uint32_t tick, uint16_t reg, uint8_t value) { log_.Record(tick, reg, value); });
    }
    if (!options.wav_path.empty()) {
        if (!wav_.Open(options.wav_path, FmCard::SampleRateHz, error)) {
            Abandon();
            return false;
        }
        wav_open_ = true;
        card_->SetSampleRecorder([this](const int16_t* samples, size_t count) { wav_.Append(samples, count); });
    }
    end_ = options.end_sample;
    end_after_one_pass_ = options.end_after_one_pass;
    if (end_after_one_pass_ && end_ == 0) end_ = OnePassLimitSamples;
    card_->SetTickObserver([this] { OnTick(); });

    card_->StartSong(module_.data(), ModuleLength(module_));
    if (!card_->playing()) {
        *error = "the module has no playable position";
        Abandon();
        return false;
    }
    last_where_ = fm::PlayerWhere();
    status_.position = last_where_.position;
    status_.row = last_where_.row;
    return true;
}

void Playback::OnTick() {
    uint32_t tick = card_->song_ticks();
    fm::PlayerPosition where = fm::PlayerWhere();
    status_.ticks = tick;
    if (where.position == last_where_.position && where.row == last_where_.row) return;
    // A row was played on this tick: the one the player stood at before it.
    status_.position = last_where_.position;
    status_.row = last_where_.row;
    // When the next row comes from an earlier place than the one just played,
    // the song starts again: that row was the last of the pass, and lasts as
    // long as the row before it did.
    bool starts_again = where.position < last_where_.position ||
                        (where.position == last_where_.position && where.row < last_where_.row);
    previous_row_tick_ = last_row_tick_;
    last_row_tick_ = tick;
    last_where_ = where;
    if (starts_again && end_after_one_pass_) {
        uint32_t row_ticks = last_row_tick_ - previous_row_tick_;
        // The song started on sample 0, so its ticks are the card's.
        uint64_t end = TickSample(uint64_t(tick) + row_ticks, FmCard::SampleRateHz);
        if (end < end_) end_ = end;
        end_after_one_pass_ = false;
    }
}

size_t Playback::Render(int16_t* out, size_t count) {
    if (uint64_t end = end_; end != 0) {
        uint64_t left = end > card_->sample_position() ? end - card_->sample_position() : 0;
        if (count > left) count = static_cast<size_t>(left);
    }
    // Render in pieces no longer than a tick, so that an end found on a tick holds at once.
    size_t made = 0;
    while (made < count && !finished()) {
        uint64_t until_tick = card_->next_tick_sample() - card_->sample_position() + 1;
        size_t block = count - made < until_tick ? count - made : static_cast<size_t>(until_tick);
        uint64_t end = end_;
        if (end != 0 && card_->sample_position() + block > end) {
            block = static_cast<size_t>(end - card_->sample_position());
        }
        card_->Render(out != nullptr ? out + made : nullptr, block);
        made += block;
        status_.samples = card_->sample_position();
    }
    return made;
}

bool Playback::Finish(std::string* error) {
    card_->StopSong();
    bool ok = true;
    if (wav_open_ && wav_.truncated()) {
        std::fprintf(stderr, "hscplay: the WAV file holds only the first %llu minutes: a WAV file's sizes are 32-bit\n",
                     static_cast<unsigned long long>(WavFile::MaxSamples / FmCard::SampleRateHz / 60));
    }
    if (wav_open_ && !wav_.Commit(error)) ok = false;
    wav_open_ = false;
    std::string log_error;
    if (log_open_ && !log_.Commit(&log_error)) {
        if (ok) *error = log_error;
        ok = false;
    }
    log_open_ = false;
    return ok;
}

void Playback::Abandon() {
    wav_.Discard();
    log_.Discard();
    wav_open_ = log_open_ = false;
}

}  // namespace host
