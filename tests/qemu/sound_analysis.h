// What a recording of the FM card sounds like, for comparing two machines'
// recordings of one song: the envelope, the notes' onsets found from it, the
// offset between the two, and the level in each third-octave band.
#pragma once

#include <string>
#include <vector>

struct Sound {
    int rate_hz = 0;
    std::vector<float> samples;  // mono, full scale 1.0
    int full_scale_samples = 0;  // samples at the 16-bit limits: where the wave was clipped
};

// A 16-bit PCM WAV (channels mixed to one); its data up to the end of the file,
// whatever the header says (a recorder that was killed leaves the size unset).
Sound ReadWav(const std::string& bytes);

// Level in dB of full scale, a value every EnvelopeStepMs.
constexpr int EnvelopeStepMs = 5;
std::vector<double> EnvelopeDb(const Sound& sound);

// The times (ms) where the level rises by `rise_db` within 30 ms: a note's attack.
constexpr double OnsetRiseDb = 9.0;
std::vector<double> OnsetsMs(const std::vector<double>& envelope_db, double rise_db = OnsetRiseDb);

// How much later (ms) `b`'s envelope runs than `a`'s: the difference between
// their first sounds, refined to the best correlation within `refine_ms` of it
// (a song repeats itself: a correlation over all offsets can find a repeat).
double OffsetMs(const std::vector<double>& a_db, const std::vector<double>& b_db, double refine_ms);

// The level (dB of full scale) in each third-octave band from 50 Hz to 16 kHz
// over `length_ms` from `start_ms`.
struct Band {
    double centre_hz;
    double level_db;
};
std::vector<Band> ThirdOctaveLevels(const Sound& sound, double start_ms, double length_ms);
