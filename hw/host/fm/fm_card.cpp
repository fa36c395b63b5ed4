#include "hw/host/fm/fm_card.h"

#include <algorithm>

#include "hw/fm/hsc_player.h"
#include "hw/fm/opl_sink.h"

namespace host {

namespace {
// The card on the bus: where the song player's register writes go.
FmCard* card_on_bus = nullptr;

// Samples made at once when nobody hands a buffer in.
constexpr size_t ScratchSamples = 4096;
}  // namespace

FmCard::FmCard(std::unique_ptr<OplEmulator> chip) : chip_(std::move(chip)) { card_on_bus = this; }

FmCard::~FmCard() {
    if (card_on_bus == this) card_on_bus = nullptr;
}

void FmCard::Write(uint16_t reg, uint8_t value) {
    if (fading_)
        held_writes_.emplace_back(reg, value);
    else
        chip_->Write(reg, value);
    if (write_recorder_) write_recorder_(song_ticks_, reg, value);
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

// A straight ramp down to 0.
void FmCard::ApplyFade(int16_t* samples, size_t count) const {
    if (muted_) std::fill(samples, samples + count, int16_t(0));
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
        while (count > 0) {
            size_t block = count < ScratchSamples ? count : ScratchSamples;
            chip_->Render(scratch_.data(), block);
            ApplyFade(scratch_.data(), block);
            sample_recorder_(scratch_.data(), block);
            count -= block;
        }
        return;
    }
    chip_->Render(out, count);
    ApplyFade(out, count);
    if (sample_recorder_) sample_recorder_(out, count);
}

}  // namespace host

namespace fm {

void OplWrite(uint16_t reg, uint8_t value) {
    if (host::card_on_bus != nullptr) host::card_on_bus->Write(reg, value);
}

}  // namespace fm
