// The card's 49716 Hz to a file's rate: a tone keeps its pitch and level, and
// the file's length follows the ratio.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "output/resampler.h"

namespace output {
namespace {

constexpr uint32_t CardRateHz = 49716;

std::vector<int16_t> Tone(double hz, size_t count) {
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = int16_t(16000 * std::sin(2 * M_PI * hz * double(i) / CardRateHz));
    return samples;
}

// Upward zero crossings a second, and the RMS level, away from the filter's edges.
std::pair<double, double> PitchAndLevel(const std::vector<int16_t>& s, uint32_t rate_hz) {
    const size_t from = s.size() / 10, to = s.size() - s.size() / 10;
    int crossings = 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        crossings += s[i - 1] < 0 && s[i] >= 0;
        sum += double(s[i]) * s[i];
    }
    const double seconds = double(to - from) / rate_hz;
    return {crossings / seconds, std::sqrt(sum / double(to - from))};
}

TEST(Resampler, AFileKeepsTheTonesPitchLevelAndLength) {
    for (uint32_t rate : {44100u, 48000u}) {
        auto made = Resampler::ForFile(CardRateHz, rate);
        ASSERT_TRUE(made) << made.problem();
        auto& resampler = *made;
        const std::vector<int16_t> tone = Tone(1000, CardRateHz);
        std::vector<int16_t> out;
        for (size_t at = 0; at < tone.size(); at += 4096)
            resampler->Convert(tone.data() + at, std::min<size_t>(4096, tone.size() - at), &out);
        resampler->Finish(&out);
        EXPECT_NEAR(double(out.size()), double(rate), 1.0) << rate;
        auto [pitch, level] = PitchAndLevel(out, rate);
        EXPECT_NEAR(pitch, 1000, 2) << rate;
        EXPECT_NEAR(level, 16000 / std::sqrt(2.0), 100) << rate;
    }
}

}  // namespace
}  // namespace output
