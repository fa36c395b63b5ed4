/*
 * Advances a timer, the song player and an optional chip along one sample counter. Render cuts
 * each request at the timer ticks; at a tick the player runs, and its register writes come back
 * through fm::OplWrite to Write, which passes them to the chip before the next samples are made.
 * The file-level pointer that links the two is set by the newest card.
 */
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
    // A newer card may have taken the bus, and the end of an older one must not unhook it.
    if (card_on_bus == this) card_on_bus = nullptr;
}

void FmCard::Write(uint16_t reg, uint8_t value) {
    if (chip_) chip_->Write(reg, value);
    if (write_recorder_) write_recorder_(song_ticks_, reg, value);
}

void FmCard::StartSong(const uint8_t* module, uint16_t length) {
    // Reset before PlayerStart, so that the writes it makes are recorded under tick 0.
    song_ticks_ = 0;
    fm::PlayerStart(module, length);
    playing_ = fm::PlayerActive();
}

void FmCard::StopSong() {
    if (!playing_) return;
    fm::PlayerStop();
    playing_ = false;
}

void FmCard::Tick() {
    // Advances even without a song: otherwise Render would find the same tick due again, with a
    // block of 0 samples, and never finish.
    timer_.Advance();
    if (!playing_) return;
    // Counted before PlayerTick, so that the first tick's writes carry the number 1.
    ++song_ticks_;
    fm::PlayerTick();
    if (tick_observer_) tick_observer_();
}

void FmCard::Render(int16_t* out, size_t count) {
    while (count > 0) {
        if (position_ == timer_.next_tick_sample()) Tick();
        // With the tick 300 samples ahead and 1000 wanted, 300 are made, the tick runs, and the
        // loop goes on with 700.
        uint64_t until_tick = timer_.next_tick_sample() - position_;
        size_t block = until_tick < count ? static_cast<size_t>(until_tick) : count;
        Generate(out, block);
        if (out != nullptr) out += block;
        position_ += block;
        count -= block;
    }
}

void FmCard::RenderUntil(uint64_t end) {
    // The test keeps the unsigned difference from wrapping when the card is already past `end`.
    if (end > position_) Render(nullptr, static_cast<size_t>(end - position_));
}

void FmCard::Generate(int16_t* out, size_t count) {
    if (!chip_) {
        if (out != nullptr) std::fill_n(out, count, int16_t(0));
        return;
    }
    if (out == nullptr) {
        if (!sample_recorder_) return;
        if (scratch_.empty()) scratch_.resize(ScratchSamples);
        while (count > 0) {
            size_t block = count < ScratchSamples ? count : ScratchSamples;
            chip_->Render(scratch_.data(), block);
            sample_recorder_(scratch_.data(), block);
            count -= block;
        }
        return;
    }
    chip_->Render(out, count);
    if (sample_recorder_) sample_recorder_(out, count);
}

}  // namespace host

namespace fm {

void OplWrite(uint16_t reg, uint8_t value) {
    if (host::card_on_bus != nullptr) host::card_on_bus->Write(reg, value);
}

}  // namespace fm
