#include "output/device_resampler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace output {

namespace {
// Stop-band attenuation the Kaiser window is chosen for, in dB.
constexpr double AttenuationDb = 80;
// The taps' unit: a row sums to exactly this, so a steady level passes unchanged.
constexpr int UnityBits = 15;
constexpr int32_t Unity = 1 << UnityBits;
// Positions and steps are in input samples with 32 bits of fraction: its top
// bits pick the phase, the next 16 weigh the phase after it.
constexpr int FractionBits = 32;
constexpr int PhaseBits = 8;
static_assert(1 << PhaseBits == DeviceResampler::Phases);
constexpr int BetweenBits = 16;

uint64_t ToFixed(double samples) { return uint64_t(std::llround(std::ldexp(samples, FractionBits))); }

double Sinc(double x) { return x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x); }

// The modified Bessel function of the first kind of order 0, by its power
// series, which for the window's arguments (up to 8) reaches double precision in
// under 30 terms. The table's 8,000 values are made as the sound device opens,
// before the first frame: 0.4 ms in all this way, 2 ms with the library's
// general std::cyl_bessel_i.
double BesselI0(double x) {
    const double quarter_square = x * x / 4;
    double sum = 1, term = 1;
    for (int k = 1; term > sum * 1e-17; ++k) {
        term *= quarter_square / (double(k) * k);
        sum += term;
    }
    return sum;
}
}  // namespace

DeviceResampler::DeviceResampler(uint32_t input_rate_hz, uint32_t output_rate_hz, Source source)
    : source_(std::move(source)),
      nominal_step_(double(input_rate_hz) / output_rate_hz),
      step_(ToFixed(nominal_step_)),
      target_step_(step_),
      slew_(ToFixed(2 * MaxSpeedTrim * nominal_step_ / SlewSamples)),
      kernel_(size_t(Phases + 1) * Taps) {
    // Kaiser's estimate of the window's shape for the attenuation; the cutoff,
    // in cycles per input sample, is the lower Nyquist frequency (held to 98 % of
    // the card's own for a device that plays faster, so that the largest tap,
    // about twice the cutoff, fits in 16 bits).
    const double beta = 0.1102 * (AttenuationDb - 8.7);
    const double cutoff = 0.5 * std::min(0.98, 1.0 / nominal_step_);
    const double half = Taps / 2;
    const double window_scale = BesselI0(beta);
    double taps[Taps];
    for (int phase = 0; phase <= Phases; ++phase) {
        // Tap k weighs the input sample Taps/2 - 1 - k before the one that the
        // output sample lies this phase's fraction of the way beyond.
        double sum = 0;
        for (int k = 0; k < Taps; ++k) {
            const double t = double(phase) / Phases + half - 1 - k;
            const double r = t / half;
            const double window = r * r >= 1 ? 0 : BesselI0(beta * std::sqrt(1 - r * r)) / window_scale;
            taps[k] = 2 * cutoff * Sinc(2 * cutoff * t) * window;
            sum += taps[k];
        }
        int16_t* row = &kernel_[size_t(phase) * Taps];
        int32_t total = 0;
        for (int k = 0; k < Taps; ++k) {
            row[k] = int16_t(std::lrint(taps[k] / sum * Unity));
            total += row[k];
        }
        // What rounding left over goes to the largest tap.
        int16_t* largest = std::max_element(row, row + Taps);
        *largest = int16_t(*largest + (Unity - total));
    }
    // The filter's history before the first sample is silence.
    input_.assign(Taps / 2 - 1, 0);
    position_ = uint64_t(Taps / 2 - 1) << FractionBits;
}

[[gnu::noinline]] int64_t DeviceResampler::Dot(const int16_t* taps, const int16_t* window) {
    // 16-bit products summed in 32 bits, which the compiler makes multiply-adds
    // of 8 lanes (kept out of line: unrolled into its caller it was left scalar),
    // a half of the taps at a time: a whole row's magnitudes sum to
    // as much as 2.4 (the phases between two samples ring most), which a full-scale
    // input of the worst signs would take past 32 bits, but a half's stay under
    // 1.35 for any device rate.
    constexpr int Half = Taps / 2;
    int32_t early = 0, late = 0;
    for (int k = 0; k < Half; ++k) early += int32_t(taps[k]) * int32_t(window[k]);
    for (int k = Half; k < Taps; ++k) late += int32_t(taps[k]) * int32_t(window[k]);
    return int64_t(early) + late;
}

void DeviceResampler::Pull(int16_t* out, size_t count) {
    if (count == 0) return;
    // All the input this request needs, at the fastest the glide may reach, in one call.
    const uint64_t last = position_ + (count - 1) * std::max(step_, target_step_);
    const size_t needed = size_t(last >> FractionBits) + Taps / 2 + 1;
    if (needed > input_.size()) {
        const size_t have = input_.size();
        input_.resize(needed);
        source_(input_.data() + have, needed - have);
        input_taken_ += needed - have;
    }
    constexpr int64_t Between = int64_t(1) << BetweenBits;
    constexpr int Shift = UnityBits + BetweenBits;
    for (size_t i = 0; i < count; ++i) {
        if (step_ != target_step_)
            step_ = step_ < target_step_ ? std::min(step_ + slew_, target_step_) : std::max(step_ - slew_, target_step_);
        const size_t whole = size_t(position_ >> FractionBits);
        const uint32_t fraction = uint32_t(position_);
        const int16_t* taps = &kernel_[size_t(fraction >> (FractionBits - PhaseBits)) * Taps];
        const int64_t between = (fraction >> (FractionBits - PhaseBits - BetweenBits)) & (Between - 1);
        const int16_t* window = &input_[whole - (Taps / 2 - 1)];
        const int64_t mixed = Dot(taps, window) * (Between - between) + Dot(taps + Taps, window) * between;
        const int64_t rounded = (mixed + (int64_t(1) << (Shift - 1))) >> Shift;
        out[i] = int16_t(std::clamp<int64_t>(rounded, -32768, 32767));
        position_ += step_;
    }
    // Leave behind what no later sample reads.
    const size_t behind = size_t(position_ >> FractionBits) - (Taps / 2 - 1);
    input_.erase(input_.begin(), input_.begin() + std::ptrdiff_t(behind));
    position_ -= uint64_t(behind) << FractionBits;
}

void DeviceResampler::SetSpeed(double factor) {
    target_step_ = ToFixed(nominal_step_ * std::clamp(factor, 1 - MaxSpeedTrim, 1 + MaxSpeedTrim));
}

}  // namespace output
