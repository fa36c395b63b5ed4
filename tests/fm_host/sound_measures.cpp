#include "tests/fm_host/sound_measures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>

#include "tests/support/fft.h"
#include "tests/support/files.h"

namespace {

constexpr size_t LevelWindow = 256;  // 5.1 ms at 49716 Hz
constexpr size_t LevelHop = 64;
constexpr double RiseOverMs = 10;
constexpr double QuietDb = -50;
constexpr double SameOnsetMs = 20;

constexpr size_t SpectrumWindow = 8192;
constexpr int Bands = 26;            // 50 Hz to 16 kHz
constexpr int FirstBandTenths = 17;  // 10^1.7 Hz = 50 Hz

uint32_t Le32(const std::string& b, size_t at) {
    return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

// Level in dB of full scale, window after window.
std::vector<double> Levels(const std::vector<int16_t>& samples) {
    std::vector<double> levels;
    for (size_t at = 0; at + LevelWindow <= samples.size(); at += LevelHop) {
        double sum = 0;
        for (size_t i = at; i < at + LevelWindow; ++i) sum += double(samples[i]) * samples[i];
        levels.push_back(10 * std::log10(sum / LevelWindow / (32768.0 * 32768.0) + 1e-12));
    }
    return levels;
}

}  // namespace

std::vector<int16_t> ReadWavChannel(const std::string& path) {
    const std::string bytes = ReadFile(path);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return {};
    unsigned channels = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Le32(bytes, at + 4);
        if (bytes.compare(at, 4, "fmt ") == 0 && at + 24 <= bytes.size()) {
            channels = uint8_t(bytes[at + 10]);
            if (uint8_t(bytes[at + 22]) != 16) return {};
        }
        if (bytes.compare(at, 4, "data") == 0 && channels > 0) {
            const size_t count = std::min<size_t>(size, bytes.size() - at - 8) / 2;
            std::vector<int16_t> all(count);
            std::memcpy(all.data(), bytes.data() + at + 8, 2 * count);
            std::vector<int16_t> first;
            for (size_t i = 0; i < count; i += channels) first.push_back(all[i]);
            return first;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

std::vector<double> Onsets(const std::vector<int16_t>& samples, uint32_t rate_hz, double rise_db) {
    const std::vector<double> levels = Levels(samples);
    const size_t back = size_t(RiseOverMs / 1000 * rate_hz / LevelHop);
    std::vector<double> onsets;
    bool rising = false;
    for (size_t i = back; i < levels.size(); ++i) {
        const double before = *std::min_element(levels.begin() + ptrdiff_t(i - back), levels.begin() + ptrdiff_t(i));
        const bool risen = levels[i] > QuietDb && levels[i] - before >= rise_db;
        const double ms = double(i * LevelHop + LevelWindow / 2) * 1000 / rate_hz;
        if (risen && !rising && (onsets.empty() || ms - onsets.back() > SameOnsetMs)) onsets.push_back(ms);
        rising = risen;
    }
    return onsets;
}

std::vector<double> OnsetsWithout(const std::vector<double>& clear, const std::vector<double>& found,
                                  double tolerance_ms) {
    std::vector<double> alone;
    for (double ms : clear)
        if (std::none_of(found.begin(), found.end(), [&](double f) { return std::fabs(f - ms) <= tolerance_ms; }))
            alone.push_back(ms);
    return alone;
}

std::vector<double> ThirdOctaveLevels(const std::vector<int16_t>& samples, uint32_t rate_hz) {
    std::vector<double> power(SpectrumWindow / 2, 0.0);
    std::vector<std::complex<double>> a(SpectrumWindow);
    size_t windows = 0;
    for (size_t at = 0; at + SpectrumWindow <= samples.size(); at += SpectrumWindow / 2, ++windows) {
        for (size_t i = 0; i < SpectrumWindow; ++i)
            a[i] = (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / SpectrumWindow)) * samples[at + i] / 32768.0;
        Fft(a);
        for (size_t k = 0; k < SpectrumWindow / 2; ++k) power[k] += std::norm(a[k]);
    }
    std::vector<double> levels;
    for (int band = 0; band < Bands; ++band) {
        const double centre = std::pow(10.0, (FirstBandTenths + band) / 10.0);
        const double low = centre * std::pow(2.0, -1.0 / 6), high = centre * std::pow(2.0, 1.0 / 6);
        double sum = 1e-20;
        for (size_t k = 0; k < SpectrumWindow / 2; ++k) {
            const double hz = double(k) * rate_hz / SpectrumWindow;
            if (hz >= low && hz < high) sum += power[k] / double(std::max<size_t>(windows, 1));
        }
        levels.push_back(10 * std::log10(sum));
    }
    return levels;
}
