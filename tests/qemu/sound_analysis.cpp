#include "tests/qemu/sound_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr double FloorDb = -100.0;
constexpr int RiseSteps = 6;  // 30 ms
constexpr double OnsetAboveDb = 45.0;   // no nearer the floor than this below the loudest
constexpr double OnsetGapMs = 40.0;     // one attack, one onset

uint32_t Little(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + size_t(i)]);
    return value;
}

double Db(double mean_square) { return mean_square > 0 ? std::max(FloorDb, 10 * std::log10(mean_square)) : FloorDb; }

// A band-pass biquad of one third of an octave (constant peak gain).
struct BandPass {
    double b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(double centre_hz, double rate_hz) {
        double q = 1.0 / (std::pow(2.0, 1.0 / 6) - std::pow(2.0, -1.0 / 6));
        double w = 2 * M_PI * centre_hz / rate_hz, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    double operator()(double x) {
        double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

}  // namespace

Sound ReadWav(const std::string& bytes) {
    Sound sound;
    int channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        uint32_t size = Little(bytes, at + 4, 4);
        if (id == "fmt " && at + 24 <= bytes.size()) {
            channels = int(Little(bytes, at + 10, 2));
            sound.rate_hz = int(Little(bytes, at + 12, 4));
            bits = int(Little(bytes, at + 22, 2));
        }
        if (id == "data") {
            if (channels < 1 || bits != 16) return {};
            size_t end = size == 0 || at + 8 + size > bytes.size() ? bytes.size() : at + 8 + size;
            for (size_t i = at + 8; i + 2 * size_t(channels) <= end; i += 2 * size_t(channels)) {
                double sum = 0;
                for (int c = 0; c < channels; ++c) {
                    int16_t v = int16_t(Little(bytes, i + 2 * size_t(c), 2));
                    sound.full_scale_samples += c == 0 && (v == 32767 || v == -32768);
                    sum += v / 32768.0;
                }
                sound.samples.push_back(float(sum / channels));
            }
            return sound;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

std::vector<double> EnvelopeDb(const Sound& sound) {
    std::vector<double> envelope;
    size_t step = size_t(sound.rate_hz) * EnvelopeStepMs / 1000;
    for (size_t at = 0; step > 0 && at + step <= sound.samples.size(); at += step) {
        double sum = 0;
        for (size_t i = at; i < at + step; ++i) sum += double(sound.samples[i]) * sound.samples[i];
        envelope.push_back(Db(sum / double(step)));
    }
    return envelope;
}

std::vector<double> OnsetsMs(const std::vector<double>& envelope_db, double rise_db) {
    std::vector<double> onsets;
    if (envelope_db.empty()) return onsets;
    double loudest = *std::max_element(envelope_db.begin(), envelope_db.end());
    for (size_t i = RiseSteps; i < envelope_db.size(); ++i) {
        double quietest = *std::min_element(envelope_db.begin() + long(i) - RiseSteps, envelope_db.begin() + long(i));
        double at_ms = double(i) * EnvelopeStepMs;
        bool rises = envelope_db[i] - quietest >= rise_db && envelope_db[i] >= loudest - OnsetAboveDb;
        if (rises && (onsets.empty() || at_ms - onsets.back() >= OnsetGapMs)) onsets.push_back(at_ms);
    }
    return onsets;
}

long FirstSoundStep(const std::vector<double>& envelope_db) {
    double loudest = envelope_db.empty() ? 0 : *std::max_element(envelope_db.begin(), envelope_db.end());
    for (size_t i = 0; i < envelope_db.size(); ++i)
        if (envelope_db[i] >= loudest - OnsetAboveDb) return long(i);
    return 0;
}

double OffsetMs(const std::vector<double>& a_db, const std::vector<double>& b_db, double refine_ms) {
    std::vector<double> a, b;
    for (double level : a_db) a.push_back(std::pow(10.0, level / 10));
    for (double level : b_db) b.push_back(std::pow(10.0, level / 10));
    long start = FirstSoundStep(b_db) - FirstSoundStep(a_db), reach = long(refine_ms / EnvelopeStepMs), best = start;
    double best_score = -1;
    for (long shift = start - reach; shift <= start + reach; ++shift) {
        double score = 0;
        for (long i = 0; i < long(a.size()); ++i)
            if (i + shift >= 0 && i + shift < long(b.size())) score += a[size_t(i)] * b[size_t(i + shift)];
        if (score > best_score) best_score = score, best = shift;
    }
    return double(best) * EnvelopeStepMs;
}

std::vector<Band> ThirdOctaveLevels(const Sound& sound, double start_ms, double length_ms) {
    std::vector<Band> bands;
    size_t first = size_t(start_ms * sound.rate_hz / 1000), count = size_t(length_ms * sound.rate_hz / 1000);
    if (first + count > sound.samples.size()) return bands;
    for (int k = 0; k <= 25; ++k) {
        double centre_hz = 50.0 * std::pow(2.0, k / 3.0);
        BandPass filter(centre_hz, sound.rate_hz);
        double sum = 0;
        for (size_t i = 0; i < first + count; ++i) {
            double y = filter(sound.samples[i]);
            if (i >= first) sum += y * y;
        }
        bands.push_back({centre_hz, Db(sum / double(count))});
    }
    return bands;
}
