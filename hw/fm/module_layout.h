// The song module as it lies in memory: 128 instruments of 12 bytes, an order
// list of 51 positions, then patterns of 64 rows of 9 two-byte cells.
#pragma once
#include <stdint.h>

namespace fm {

constexpr uint8_t ChannelCount = 9;  // the OPL2's nine two-operator channels

constexpr uint16_t InstrumentBytes = 12;
constexpr uint16_t InstrumentCount = 128;
constexpr uint16_t OrderListOffset = InstrumentBytes * InstrumentCount;  // 1536
constexpr uint8_t PositionCount = 51;
constexpr uint16_t PatternsOffset = OrderListOffset + PositionCount;  // 1587
constexpr uint8_t RowsPerPattern = 64;
constexpr uint16_t CellBytes = 2;                             // note byte, then effect byte
constexpr uint16_t RowBytes = CellBytes * ChannelCount;       // 18
constexpr uint16_t PatternBytes = RowBytes * RowsPerPattern;  // 1152

// Bytes of an instrument, in the order they are loaded into the card.
enum InstrumentByte : uint8_t {
    InsCarrierChar = 0,     // 20h + carrier: AM, vibrato, sustain, KSR, multiple
    InsModulatorChar = 1,   // 20h + modulator
    InsCarrierLevel = 2,    // 40h + carrier: key-scale level, attenuation
    InsModulatorLevel = 3,  // 40h + modulator
    InsCarrierAttack = 4,   // 60h + carrier: attack, decay
    InsModulatorAttack = 5,
    InsCarrierSustain = 6,  // 80h + carrier: sustain level, release
    InsModulatorSustain = 7,
    InsConnection = 8,   // C0h + channel: feedback, bit 0 both operators sound
    InsCarrierWave = 9,  // E0h + carrier
    InsModulatorWave = 10,
    InsFineTune = 11,  // high nibble added to the F-number's low byte
};

// Order list entries.
constexpr uint8_t OrderLastPattern = 0x7F;
constexpr uint8_t OrderJumpBase = 0x80;  // 80h-B0h: go on at position value - 80h
constexpr uint8_t OrderLastJump = 0xB0;  // above: go on at position 0
constexpr uint8_t OrderRestart = 0xFF;   // the usual mark for "from the start again"

// Note bytes.
constexpr uint8_t NoteNone = 0x00;
constexpr uint8_t NoteSilence = 0x01;  // key off now, frequency 0
constexpr uint8_t NoteFirst = 0x02;    // 02h-61h: block and F-number
constexpr uint8_t NoteLast = 0x61;
constexpr uint8_t NoteRelease = 0x7F;     // key off at the end of the tick
constexpr uint8_t NoteInstrument = 0x80;  // effect byte names the new instrument

// Effect bytes: the high nibble selects, the low nibble is the argument x.
constexpr uint8_t EffectBreak = 0x01;
constexpr uint8_t EffectSlideUp = 0x10;
constexpr uint8_t EffectSlideDown = 0x20;
constexpr uint8_t EffectCarrierLevel = 0xA0;
constexpr uint8_t EffectModulatorLevel = 0xB0;
constexpr uint8_t EffectLevels = 0xC0;
constexpr uint8_t EffectSpeed = 0xF0;

}  // namespace fm
