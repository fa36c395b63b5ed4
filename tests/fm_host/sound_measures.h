// What two renders of one song are compared by, when they come from different
// players driving the same chip emulator: where the notes begin and how loud
// the sound is in each third-octave band. Phase and the exact sample a note
// starts on are left to the players.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The first channel of a 16-bit PCM WAV file; empty if it is not one.
std::vector<int16_t> ReadWavChannel(const std::string& path);

// Where notes begin, in milliseconds: the places where the sound's level (RMS
// over 5 ms, every 1.3 ms) has risen by `rise_db` or more over the 10 ms before,
// to above -50 dB of full scale. Rises within 20 ms of one another count once.
std::vector<double> Onsets(const std::vector<int16_t>& samples, uint32_t rate_hz, double rise_db);

// The onsets of `clear` that have none of `found` within `tolerance_ms`.
std::vector<double> OnsetsWithout(const std::vector<double>& clear, const std::vector<double>& found,
                                  double tolerance_ms);

// The level in each third-octave band (IEC 61260 base-ten centres, 50 Hz to
// 16 kHz) in dB: the power spectrum averaged over Hann windows of 8192 samples
// that overlap by half, summed over each band.
std::vector<double> ThirdOctaveLevels(const std::vector<int16_t>& samples, uint32_t rate_hz);
