#include "hw/model/fm/fm_card.h"

#include <algorithm>

#include "hw/fm/hsc_player.h"
#include "hw/fm/opl_sink.h"

namespace hw::model {

namespace {
// The card on the bus: where the song player's register writes go.
FmCard* card_on_bus = nullptr;

// Samples made at once when nobody hands a buffer in.
constexpr size_t ScratchSamples = 4096;
}  // namespace

FmCard::FmCard(std::unique_ptr<OplChip> chip) : chip_(std::move(chip)) { card_on_bus = this; }

FmCard::~FmCard() {
    if (card_on_bus == this) card_on_bus = nullptr;
}

namespace {
// B0h-B8h: --kbbbff  key on (bit 5), block, F-number bits 8-9.
constexpr uint16_t RegKeyBlockFirst = 0xB0;
constexpr uint8_t KeyOnBit = 0x20;
constexpr uint8_t Channels = 9;
}  // namespace

void FmCard::Write(uint16_t reg, uint8_t value) {
    if (write_recorder_) write_recorder_(song_ticks_, reg, value);
    uint8_t chip_value = value;
    if (reg >= RegKeyBlockFirst && reg < RegKeyBlockFirst + Channels) {
        key_registers_[reg - RegKeyBlockFirst] = value;
        if (channel_muted(uint8_t(reg - RegKeyBlockFirst))) chip_value &= uint8_t(~KeyOnBit);
    }
    if (fading_)
        held_writes_.emplace_back(reg, chip_value);
    else
        chip_->Write(reg, chip_value);
}

void FmCard::SetChannelMuted(uint8_t channel, bool muted) {
    if (channel >= Channels || channel_muted(channel) == muted) return;
    muted_channels_ = uint16_t(muted ? muted_channels_ | 1u << channel : muted_channels_ & ~(1u << channel));
    uint8_t value = key_registers_[channel];
    chip_->Write(uint16_t(RegKeyBlockFirst + channel), muted ? uint8_t(value & ~KeyOnBit) : value);
}

void FmCard::StartSong(const uint8_t* module, uint16_t length) {
    ReleaseHeldWrites();
    fading_ = muted_ = false;
    song_ticks_ = 0;
    fm::PlayerStart(module, length);
    playing_ = fm::PlayerActive();
}

void FmCard::StopSong() {
    if (!playing_) return;
    fading_ = true;
    fade_at_ = 0;
    fm::PlayerStop();
    playing_ = false;
}

void FmCard::ReleaseHeldWrites() {
    for (auto [reg, value] : held_writes_) chip_->Write(reg, value);
    held_writes_.clear();
}

uint64_t FmCard::FadeEndIn() const { return fading_ ? StopFadeSamples - fade_at_ : UINT64_MAX; }

void FmCard::AdvanceFade(size_t count) {
    if (!fading_) return;
    fade_at_ += static_cast<uint32_t>(count);
    if (fade_at_ < StopFadeSamples) return;
    ReleaseHeldWrites();
    fading_ = false;
    muted_ = true;
}

// Straight ramps down to 0; `at` is the first sample's place in the card's time.
void FmCard::ApplyFade(int16_t* samples, size_t count, uint64_t at) const {
    if (muted_) std::fill(samples, samples + count, int16_t(0));
    size_t first = at >= fade_out_start_ ? 0 : static_cast<size_t>(std::min<uint64_t>(fade_out_start_ - at, count));
    for (size_t i = first; i < count; ++i) {
        int64_t left = at + i < fade_out_end_ ? int64_t(fade_out_end_ - (at + i)) : 0;
        samples[i] = static_cast<int16_t>(samples[i] * left / int64_t(fade_out_end_ - fade_out_start_));
    }
    if (!fading_) return;
    for (size_t i = 0; i < count; ++i) {
        int32_t gain = int32_t(StopFadeSamples) - int32_t(fade_at_ + i);
        samples[i] = static_cast<int16_t>(samples[i] * gain / int32_t(StopFadeSamples));
    }
}

void FmCard::Tick() {
    timer_.Advance();
    if (!playing_) return;
    ++song_ticks_;
    fm::PlayerTick();
    if (tick_observer_) tick_observer_();
}

void FmCard::Render(int16_t* out, size_t count) {
    while (count > 0) {
        if (position_ == timer_.next_tick_sample()) Tick();
        uint64_t until = std::min(timer_.next_tick_sample() - position_, FadeEndIn());
        size_t block = until < count ? static_cast<size_t>(until) : count;
        Generate(out, block);
        AdvanceFade(block);
        if (out != nullptr) out += block;
        position_ += block;
        count -= block;
    }
}

void FmCard::RenderUntil(uint64_t end) {
    if (end > position_) Render(nullptr, static_cast<size_t>(end - position_));
}

void FmCard::Generate(int16_t* out, size_t count) {
    if (out == nullptr) {
        if (!sample_recorder_) return;
        if (scratch_.empty()) scratch_.resize(ScratchSamples);
        for (uint64_t at = position_; count > 0;) {
            size_t block = count < ScratchSamples ? count : ScratchSamples;
            chip_->Render(scratch_.data(), block);
            ApplyFade(scratch_.data(), block, at);
            sample_recorder_(scratch_.data(), block);
            count -= block;
            at += block;
        }
        return;
    }
    chip_->Render(out, count);
    ApplyFade(out, count, position_);
    if (sample_recorder_) sample_recorder_(out, count);
}

}  // namespace hw::model

namespace fm {

void OplWrite(uint16_t reg, uint8_t value) {
    if (hw::model::card_on_bus != nullptr) hw::model::card_on_bus->Write(reg, value);
}

}  // namespace fm
