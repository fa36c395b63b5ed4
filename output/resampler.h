// Sample-rate conversion of the FM card's mono 16-bit output for a file, by
// libsoxr at its very high quality: the chip sounds at 49716 Hz, most WAV
// players want 44100 or 48000 Hz. Convert() every block as it comes, then
// Finish() for the filter's tail. (A sound device has its own converter,
// device_resampler.h.)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/status.h"

struct soxr;

namespace output {

class Resampler {
public:
    // A failure when libsoxr refuses the rates.
    static base::Result<std::unique_ptr<Resampler>> ForFile(uint32_t input_rate_hz, uint32_t output_rate_hz);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // The output for the next `count` input samples, appended to `out`.
    void Convert(const int16_t* in, size_t count, std::vector<int16_t>* out);
    // The rest of the output once the input has ended.
    void Finish(std::vector<int16_t>* out);

private:
    Resampler(soxr* converter, double nominal_ratio) : converter_(converter), nominal_ratio_(nominal_ratio) {}

    soxr* converter_;
    double nominal_ratio_;  // input rate / output rate
};

}  // namespace output
