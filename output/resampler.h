// Sample-rate conversion of the FM card's mono 16-bit output, by libsoxr: the
// chip sounds at 49716 Hz, sound devices and most WAV players want 44100 or
// 48000 Hz. Two ways to use it:
//   - for a file, at a fixed ratio: Convert() every block as it comes, then
//     Finish() for the filter's tail;
//   - for a sound device, pulled: Pull() asks the source for as many input
//     samples as the output needs, at a ratio that SetSpeed() may trim by a
//     fraction of a per cent to keep the card in step with another clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/status.h"

struct soxr;

namespace output {

class Resampler {
public:
    using Source = std::function<void(int16_t* out, size_t count)>;

    // A fixed-ratio converter; a failure when libsoxr refuses the rates.
    static base::Result<std::unique_ptr<Resampler>> ForFile(uint32_t input_rate_hz, uint32_t output_rate_hz);
    // A pulled converter whose speed may be trimmed by up to MaxSpeedTrim either way.
    static base::Result<std::unique_ptr<Resampler>> ForDevice(uint32_t input_rate_hz, uint32_t output_rate_hz,
                                                              Source source);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // Fixed ratio: the output for the next `count` input samples, appended to `out`.
    void Convert(const int16_t* in, size_t count, std::vector<int16_t>* out);
    // Fixed ratio: the rest of the output once the input has ended.
    void Finish(std::vector<int16_t>* out);

    // Pulled: the next `count` output samples.
    void Pull(int16_t* out, size_t count);
    // Pulled: input samples taken per output sample become the nominal ratio
    // times `factor` (clamped to 1 +- MaxSpeedTrim), from the next Pull on.
    void SetSpeed(double factor);
    static constexpr double MaxSpeedTrim = 0.005;

    // Input samples taken from the source so far (pulled).
    uint64_t input_taken() const { return input_taken_; }
    // What the variable-rate filter reads ahead of its output, about (5.5 ms of the card).
    static constexpr double LookaheadInputSamples = 270;

private:
    Resampler(soxr* converter, double nominal_ratio, Source source);
    static size_t Feed(void* self, const void** data, size_t requested);

    soxr* converter_;
    double nominal_ratio_;  // input rate / output rate
    Source source_;
    std::vector<int16_t> input_;
    uint64_t input_taken_ = 0;
};

}  // namespace output
