// The FM card's 49716 Hz to a sound device's rate, pulled by the device's own
// thread, at a ratio that may be trimmed by a fraction of a per cent to keep the
// card in step with another clock (front/frame_lock.h).
//
// A polyphase filter: 32 taps of a Kaiser-windowed sinc, half down at the lower
// of the two Nyquist frequencies, flat below it to 20 kHz at 48000 Hz (18 kHz at
// 44100) and 80 dB down from 3.9 kHz above it; the chip's sound above 24 kHz can
// only fold back above 20 kHz. The taps are tabled as 16-bit integers at 256
// phases, interpolated between for any ratio, and the arithmetic is integer, in
// fixed point: 16 KB of table that a wake finds in the first-level cache. The device's requests wake the emulator, and a CPU runs
// slower after each wake, so the less each wake touches the less it costs (a
// general converter's variable-rate mode cost a sixth of the card's whole
// window). It reads only half its length ahead (0.3 ms of the card) and asks the
// source once a request, for just what that request needs.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace output {

class DeviceResampler {
public:
    using Source = std::function<void(int16_t* out, size_t count)>;

    DeviceResampler(uint32_t input_rate_hz, uint32_t output_rate_hz, Source source);

    // The next `count` output samples.
    void Pull(int16_t* out, size_t count);

    // Input samples taken per output sample become the nominal ratio times
    // `factor` (clamped to 1 +- MaxSpeedTrim), gliding there over SlewSamples
    // of output so that no step is heard.
    void SetSpeed(double factor);
    static constexpr double MaxSpeedTrim = 0.005;
    static constexpr size_t SlewSamples = 256;

    // Input samples taken from the source so far.
    uint64_t input_taken() const { return input_taken_; }

    static constexpr int Taps = 32;
    static constexpr int Phases = 256;
    // What the filter has read ahead of the card's time of the output made, about:
    // half its length.
    static constexpr double LookaheadInputSamples = Taps / 2;

private:
    static int64_t Dot(const int16_t* taps, const int16_t* window);

    Source source_;
    double nominal_step_;  // input samples per output sample at speed 1
    // In input samples with 32 bits of fraction: the step now, gliding to
    // target_step_ by at most slew_ a sample, and where the next output sample lies
    // in input_.
    uint64_t step_;
    uint64_t target_step_;
    uint64_t slew_;
    std::vector<int16_t> kernel_;  // (Phases + 1) rows of Taps, in units of 1/32768
    std::vector<int16_t> input_;   // the input not yet left behind
    uint64_t position_ = 0;
    uint64_t input_taken_ = 0;
};

}  // namespace output
