#include "hw/fm/hsc_player.h"

#include "hw/fm/module_layout.h"
#include "hw/fm/opl_sink.h"
#include "hw/fm/opl_voice.h"

namespace fm {
namespace {

// Register 01h bit 5 lets the E0h-F5h registers choose a waveform; with it
// clear every operator plays a sine whatever the instrument asks.
constexpr uint16_t RegWaveSelect = 0x01;
constexpr uint8_t WaveSelectEnable = 0x20;

constexpr uint8_t StartSpeed = 2;

// F-numbers of the twelve semitones of a block, lowest first.
constexpr uint16_t SemitoneFnum[12] = {363, 385, 408, 432, 458, 485, 514, 544, 577, 611, 647, 686};

// What a channel's key does once all nine cells of the row have been played.
enum class KeyAtEnd : uint8_t { Keep, On, Off };

const uint8_t* song = nullptr;  // null: nothing playing
uint16_t song_length;
uint8_t position;      // order list position of the pattern being played
uint8_t row;           // next row to play
uint8_t speed;         // ticks a row
uint8_t ticks_to_row;  // ticks until the next row is played
bool break_after_row;
uint8_t instrument[ChannelCount];
KeyAtEnd key_at_end[ChannelCount];

// Cells past the module's end read as empty: no note, no effect.
uint8_t SongByte(uint32_t offset) { return offset < song_length ? song[offset] : 0; }

// Follows jump entries of `module`'s order list from `pos` to the position
// holding a pattern. A chain longer than the order list has looped without
// reaching one.
bool ResolvePosition(const uint8_t* module, uint8_t pos, uint8_t* found) {
    for (uint8_t hops = 0; hops < PositionCount; ++hops) {
        uint8_t entry = module[OrderListOffset + pos];
        if (entry <= OrderLastPattern) {
            *found = pos;
            return true;
        }
        pos = entry <= OrderLastJump ? static_cast<uint8_t>(entry - OrderJumpBase) : 0;
    }
    return false;
}

// Past position 50 without a jump, and after a jump chain that loops, the song
// starts again from position 0, which PlayerStart found to lead to a pattern.
void NextPosition() {
    uint8_t next = position + 1 < PositionCount ? static_cast<uint8_t>(position + 1) : 0;
    if (!ResolvePosition(song, next, &position)) ResolvePosition(song, 0, &position);
    row = 0;
}

void ChangeInstrument(uint8_t c, uint8_t number) {
    if (number == instrument[c]) return;  // levels set by effects stay
    instrument[c] = number;
    VoiceLoad(c, song + InstrumentBytes * number);
}

// Notes 62h-7Eh and 81h-FFh are no note; the cell's effect still acts.
void PlayNote(uint8_t c, uint8_t note) {
    if (note == NoteSilence) {
        VoiceZeroFrequency(c);
        key_at_end[c] = KeyAtEnd::Keep;
    } else if (note >= NoteFirst && note <= NoteLast) {
        uint8_t n = static_cast<uint8_t>(note - NoteFirst);
        VoiceKeyOff(c);  // the sounding note is cut now, the new one keyed at the end
        VoiceSetPitch(c, static_cast<uint8_t>(n / 12), SemitoneFnum[n % 12]);
        key_at_end[c] = KeyAtEnd::On;
    } else if (note == NoteRelease) {
        key_at_end[c] = KeyAtEnd::Off;
    }
}

// Effects other than those below do nothing.
void PlayEffect(uint8_t c, uint8_t effect) {
    uint8_t x = effect & 0x0F;
    uint8_t level = static_cast<uint8_t>(4 * x);
    switch (effect & 0xF0) {
        case 0x00:
            if (effect == EffectBreak) break_after_row = true;
            break;
        case EffectSlideUp:
        case EffectSlideDown:
            VoiceSlide(c,
                       (effect & 0xF0) == EffectSlideUp ? static_cast<uint8_t>(x + 1) : static_cast<uint8_t>(0xFF - x));
            // A note keyed at the end of this tick takes the slid frequency then.
            if (key_at_end[c] != KeyAtEnd::On) VoiceWriteFrequency(c);
            break;
        case EffectCarrierLevel:
            VoiceCarrierLevel(c, level);
            break;
        case EffectModulatorLevel:
            VoiceModulatorLevel(c, level);
            break;
        case EffectLevels:
            VoiceCarrierLevel(c, level);
            if (VoiceAdditive(c)) VoiceModulatorLevel(c, level);
            break;
        case EffectSpeed:
            speed = static_cast<uint8_t>(x + 1);
            break;
        default:
            break;
    }
}

void PlayCell(uint8_t c, uint32_t cell) {
    uint8_t note = SongByte(cell);
    uint8_t effect = SongByte(cell + 1);
    key_at_end[c] = KeyAtEnd::Keep;
    if (note == NoteInstrument) {
        ChangeInstrument(c, effect & 0x7F);
        return;
    }
    PlayNote(c, note);
    PlayEffect(c, effect);
}

void PlayRow() {
    uint8_t pattern = song[OrderListOffset + position];
    uint32_t at =
        PatternsOffset + static_cast<uint32_t>(PatternBytes) * pattern + static_cast<uint32_t>(RowBytes) * row;
    break_after_row = false;
    for (uint8_t c = 0; c < ChannelCount; ++c) PlayCell(c, at + CellBytes * c);
    for (uint8_t c = 0; c < ChannelCount; ++c) {
        if (key_at_end[c] == KeyAtEnd::On) VoiceKeyOn(c);
        if (key_at_end[c] == KeyAtEnd::Off) VoiceKeyOff(c);
    }
    if (break_after_row || row == RowsPerPattern - 1)
        NextPosition();
    else
        ++row;
}

}  // namespace

bool ModulePlayable(const uint8_t* module, uint16_t length) {
    uint8_t first;
    return module != nullptr && length >= PatternsOffset && ResolvePosition(module, 0, &first);
}

void PlayerStart(const uint8_t* module, uint16_t length) {
    PlayerStop();
    if (!ModulePlayable(module, length)) return;
    song = module;
    song_length = length;
    OplWrite(RegWaveSelect, WaveSelectEnable);
    for (uint8_t c = 0; c < ChannelCount; ++c) {
        VoiceClear(c);
        VoiceKeyOff(c);
    }
    for (uint8_t c = 0; c < ChannelCount; ++c) {
        instrument[c] = c;
        VoiceLoad(c, song + InstrumentBytes * c);
    }
    ResolvePosition(song, 0, &position);  // ModulePlayable found it leads to a pattern
    row = 0;
    speed = StartSpeed;
    ticks_to_row = 1;  // the first row comes on the first tick
}

void PlayerTick() {
    if (song == nullptr) return;
    if (--ticks_to_row != 0) return;
    PlayRow();
    ticks_to_row = speed;
}

void PlayerStop() {
    if (song == nullptr) return;
    for (uint8_t c = 0; c < ChannelCount; ++c) VoiceMute(c);
    song = nullptr;
}

bool PlayerActive() { return song != nullptr; }

PlayerPosition PlayerWhere() {
    if (song == nullptr) return PlayerPosition{0, 0};
    return PlayerPosition{position, row};
}

uint8_t PlayerSpeed() { return speed; }

void PlayerJumpTo(uint8_t target) {
    if (song == nullptr) return;
    if (target >= PositionCount || !ResolvePosition(song, target, &position)) ResolvePosition(song, 0, &position);
    row = 0;
    ticks_to_row = 1;
}

}  // namespace fm
