#include "hw/fm/opl_voice.h"

#include "hw/fm/module_layout.h"
#include "hw/fm/opl_sink.h"

namespace fm {
namespace {

// Register bases on the OPL2. Operator registers take the operator offset,
// channel registers the channel number.
//   20h-35h  AM VIB EG KSR MULT      per operator
//   40h-55h  KSL(2) TL(6)            per operator
//   60h-75h  AR(4) DR(4)             per operator
//   80h-95h  SL(4) RR(4)             per operator
//   A0h-A8h  F-number bits 0-7       per channel
//   B0h-B8h  --K BBB FF              key on, block, F-number bits 8-9
//   C0h-C8h  ---- FFF C              feedback, connection
//   E0h-F5h  ------WW                waveform, per operator
constexpr uint16_t RegChar = 0x20;
constexpr uint16_t RegLevel = 0x40;
constexpr uint16_t RegAttack = 0x60;
constexpr uint16_t RegSustain = 0x80;
constexpr uint16_t RegFnumLow = 0xA0;
constexpr uint16_t RegKeyBlock = 0xB0;
constexpr uint16_t RegConnection = 0xC0;
constexpr uint16_t RegWave = 0xE0;

constexpr uint8_t KeyOnBit = 0x20;
constexpr uint8_t SilentLevel = 0x3F;
// Sustain level 0, release rate 15: after key off the envelope closes within
// milliseconds. A note of an instrument with release rate 0 never fades on its
// own, and total attenuation alone takes only 47 dB off it.
constexpr uint8_t FastRelease = 0x0F;
constexpr uint8_t LevelMask = 0x3F;
constexpr uint8_t ConnectionBit = 0x01;

// A channel's modulator operator; its carrier sits 3 higher.
constexpr uint8_t ModulatorOffset[ChannelCount] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
constexpr uint8_t CarrierDistance = 3;

struct Voice {
    uint16_t fnum;  // 10 bits
    uint8_t block;  // 3 bits
    bool key_on;
    uint8_t fine_tune;  // added to the F-number's low byte on every write
    bool additive;
};

Voice voices[ChannelCount];

uint16_t Modulator(uint8_t c) { return ModulatorOffset[c]; }
uint16_t Carrier(uint8_t c) { return ModulatorOffset[c] + CarrierDistance; }

// The module's key-scale level codes (bits 6-7) 1 and 3 stand for the chip's
// codes 3 and 1; 0 and 2 are the same on both: the chip gets (4 - stored) mod 4.
uint8_t ChipKeyScale(uint8_t stored) {
    uint8_t ksl = static_cast<uint8_t>((4 - (stored >> 6)) & 3);
    return static_cast<uint8_t>((ksl << 6) | (stored & LevelMask));
}

uint8_t KeyBlockByte(const Voice& v) {
    return static_cast<uint8_t>((v.key_on ? KeyOnBit : 0) | ((v.block & 7) << 2) | ((v.fnum >> 8) & 3));
}

}  // namespace

void VoiceLoad(uint8_t c, const uint8_t* ins) {
    Voice& v = voices[c];
    v.additive = (ins[InsConnection] & ConnectionBit) != 0;
    v.fine_tune = static_cast<uint8_t>(ins[InsFineTune] >> 4);
    uint8_t modulator_level = v.additive ? ChipKeyScale(ins[InsModulatorLevel]) : ins[InsModulatorLevel];
    OplWrite(RegChar + Carrier(c), ins[InsCarrierChar]);
    OplWrite(RegChar + Modulator(c), ins[InsModulatorChar]);
    OplWrite(RegLevel + Carrier(c), ChipKeyScale(ins[InsCarrierLevel]));
    OplWrite(RegLevel + Modulator(c), modulator_level);
    OplWrite(RegAttack + Carrier(c), ins[InsCarrierAttack]);
    OplWrite(RegAttack + Modulator(c), ins[InsModulatorAttack]);
    OplWrite(RegSustain + Carrier(c), ins[InsCarrierSustain]);
    OplWrite(RegSustain + Modulator(c), ins[InsModulatorSustain]);
    OplWrite(RegConnection + c, ins[InsConnection]);
    OplWrite(RegWave + Carrier(c), ins[InsCarrierWave]);
    OplWrite(RegWave + Modulator(c), ins[InsModulatorWave]);
}

void VoiceClear(uint8_t c) {
    voices[c].fnum = 0;
    voices[c].block = 0;
    voices[c].key_on = false;
}

void VoiceSetPitch(uint8_t c, uint8_t block, uint16_t fnum) {
    voices[c].block = block;
    voices[c].fnum = fnum;
}

void VoiceSlide(uint8_t c, uint8_t delta) {
    uint16_t& fnum = voices[c].fnum;
    fnum = static_cast<uint16_t>((fnum & 0x300) | ((fnum + delta) & 0xFF));
}

void VoiceWriteFrequency(uint8_t c) {
    const Voice& v = voices[c];
    OplWrite(RegFnumLow + c, static_cast<uint8_t>(v.fnum + v.fine_tune));
    OplWrite(RegKeyBlock + c, KeyBlockByte(v));
}

void VoiceKeyOn(uint8_t c) {
    voices[c].key_on = true;
    VoiceWriteFrequency(c);
}

void VoiceKeyOff(uint8_t c) {
    voices[c].key_on = false;
    OplWrite(RegKeyBlock + c, KeyBlockByte(voices[c]));
}

void VoiceZeroFrequency(uint8_t c) {
    VoiceClear(c);
    OplWrite(RegFnumLow + c, 0);
    OplWrite(RegKeyBlock + c, 0);
}

void VoiceCarrierLevel(uint8_t c, uint8_t level) {
    OplWrite(RegLevel + Carrier(c), static_cast<uint8_t>(level & LevelMask));
}

void VoiceModulatorLevel(uint8_t c, uint8_t level) {
    OplWrite(RegLevel + Modulator(c), static_cast<uint8_t>(level & LevelMask));
}

bool VoiceAdditive(uint8_t c) { return voices[c].additive; }

void VoiceMute(uint8_t c) {
    VoiceCarrierLevel(c, SilentLevel);
    VoiceModulatorLevel(c, SilentLevel);
    OplWrite(RegSustain + Carrier(c), FastRelease);
    OplWrite(RegSustain + Modulator(c), FastRelease);
    // Frequency 0 stops the operators' phase: a closed envelope then gives a
    // flat line, not the faint tone of the sine's sign bit.
    VoiceZeroFrequency(c);
}

}  // namespace fm
