// One OPL2 channel as the player drives it: the instrument's registers, the
// frequency with its fine tune, the key, the operator levels. Every register
// write goes out through fm::OplWrite.
#pragma once
#include <stdint.h>

namespace fm {

// Loads the 12-byte instrument into channel c: 11 register writes, with the
// key-scale levels turned into the chip's bit order. Key and frequency stay.
void VoiceLoad(uint8_t c, const uint8_t* instrument);

// Forgets frequency and key of channel c (no write).
void VoiceClear(uint8_t c);

// Sets block (octave) and 10-bit F-number to be keyed later (no write).
void VoiceSetPitch(uint8_t c, uint8_t block, uint16_t fnum);

// Adds delta to the F-number's low 8 bits; bits 8-9 and the block stay (no write).
void VoiceSlide(uint8_t c, uint8_t delta);

// Writes the frequency registers with the key as it stands.
void VoiceWriteFrequency(uint8_t c);

// Key on or off with the stored frequency.
void VoiceKeyOn(uint8_t c);
void VoiceKeyOff(uint8_t c);

// Key off with frequency 0 in both registers.
void VoiceZeroFrequency(uint8_t c);

// Operator levels (0-3Fh, key-scale level 0).
void VoiceCarrierLevel(uint8_t c, uint8_t level);
void VoiceModulatorLevel(uint8_t c, uint8_t level);

// Whether the loaded instrument lets both operators sound (additive connection).
bool VoiceAdditive(uint8_t c);

// Both operators fully attenuated, their release made fastest, the key off and
// the frequency 0: the channel is silent a few milliseconds later whatever its
// instrument.
void VoiceMute(uint8_t c);

}  // namespace fm
