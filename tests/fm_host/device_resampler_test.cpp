// The card's 49716 Hz to a sound device's rate, at a trimmed speed: a tone
// comes out at the pitch and level it should, with everything else (images,
// folded-back sound, rounding) far below it; a steady level passes unchanged;
// and the card's samples are taken at the nominal ratio times the speed, with
// no more read ahead than the converter says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "output/device_resampler.h"

namespace output {
namespace {

constexpr uint32_t CardRateHz = 49716;

// A source of a sine at `hz` of the card's rate, counting what it made.
struct ToneSource {
    double hz;
    double amplitude = 16000;
    uint64_t made = 0;
    void operator()(int16_t* out, size_t count) {
        for (size_t i = 0; i < count; ++i, ++made)
            out[i] = int16_t(std::lrint(amplitude * std::sin(2 * std::numbers::pi * hz * double(made) / CardRateHz)));
    }
};

// One second of `out` from `from` fitted by a sine at `hz` (a whole number of
// cycles, so the fit is a projection): its amplitude, and how far below it the
// rest lies, in dB.
std::pair<double, double> FitTone(const std::vector<int16_t>& out, size_t from, uint32_t rate_hz, double hz) {
    double s = 0, c = 0;
    for (size_t i = 0; i < rate_hz; ++i) {
        const double angle = 2 * std::numbers::pi * hz * double(i) / rate_hz;
        s += out[from + i] * std::sin(angle);
        c += out[from + i] * std::cos(angle);
    }
    s *= 2.0 / rate_hz;
    c *= 2.0 / rate_hz;
    double tone = 0, rest = 0;
    for (size_t i = 0; i < rate_hz; ++i) {
        const double angle = 2 * std::numbers::pi * hz * double(i) / rate_hz;
        const double fit = s * std::sin(angle) + c * std::cos(angle);
        tone += fit * fit;
        rest += (out[from + i] - fit) * (out[from + i] - fit);
    }
    return {std::hypot(s, c), 10 * std::log10(tone / std::max(rest, 1e-9))};
}

std::vector<int16_t> PullInBuffers(DeviceResampler& resampler, size_t count, size_t buffer) {
    std::vector<int16_t> out(count);
    for (size_t at = 0; at < count; at += buffer) resampler.Pull(out.data() + at, std::min(buffer, count - at));
    return out;
}

TEST(DeviceResampler, AToneKeepsItsPitchAndLevelWithTheRestFarBelow) {
    struct Case {
        uint32_t device_hz;
        double heard_hz;  // what the device should play
        double speed;
    };
    const Case cases[] = {
        {48000, 1000, 1.0},  {48000, 10000, 1.0},  {48000, 19000, 1.0},  {48000, 5000, 1.004},
        {48000, 5000, 0.996}, {44100, 1000, 1.0},  {44100, 17000, 1.0},  {44100, 3000, 0.995},
        {96000, 19000, 1.0}, {22050, 6000, 1.0},
    };
    for (const Case& c : cases) {
        ToneSource tone{c.heard_hz / c.speed};
        DeviceResampler resampler(CardRateHz, c.device_hz, [&tone](int16_t* out, size_t n) { tone(out, n); });
        resampler.SetSpeed(c.speed);
        const std::vector<int16_t> out = PullInBuffers(resampler, c.device_hz + c.device_hz / 10, 768);
        auto [amplitude, below_db] = FitTone(out, c.device_hz / 10, c.device_hz, c.heard_hz);
        SCOPED_TRACE(testing::Message() << c.device_hz << " Hz, " << c.heard_hz << " Hz at speed " << c.speed);
        EXPECT_NEAR(20 * std::log10(amplitude / tone.amplitude), 0, 0.1);
        EXPECT_GT(below_db, 75);
    }
}

TEST(DeviceResampler, ASteadyLevelPassesUnchangedAtAnySpeed) {
    for (double speed : {1.0, 1.005, 0.995}) {
        DeviceResampler resampler(CardRateHz, 44100, [](int16_t* out, size_t n) { std::fill(out, out + n, -12345); });
        resampler.SetSpeed(speed);
        const std::vector<int16_t> out = PullInBuffers(resampler, 20000, 512);
        // Past the filter's start on the silence before the first sample.
        for (size_t i = DeviceResampler::Taps; i < out.size(); ++i) ASSERT_EQ(out[i], -12345) << i << " at " << speed;
    }
}

TEST(DeviceResampler, TakesTheCardsSamplesAtTheTrimmedRatio) {
    // The speed is clamped to half a per cent either way.
    for (auto [asked, speed] : {std::pair{1.0, 1.0}, {1.004, 1.004}, {0.996, 0.996}, {1.02, 1.005}, {0.9, 0.995}}) {
        DeviceResampler resampler(CardRateHz, 48000, ToneSource{1000});
        resampler.SetSpeed(asked);
        std::vector<int16_t> out(768);
        resampler.Pull(out.data(), out.size());  // the glide to the speed asked for
        const uint64_t after_glide = resampler.input_taken();
        for (int request = 0; request < 99; ++request) resampler.Pull(out.data(), out.size());
        const double step = double(CardRateHz) / 48000 * speed;
        // Less what the glide's request read ahead at the speed it started from.
        EXPECT_NEAR(double(resampler.input_taken() - after_glide), step * 99 * 768, 6) << asked;
    }
}

TEST(DeviceResampler, ReadsNoFurtherAheadThanItSays) {
    // What the frame lock counts as made but not yet heard: the samples taken
    // beyond the card's time of the output made.
    DeviceResampler resampler(CardRateHz, 44100, ToneSource{1000});
    const double step = double(CardRateHz) / 44100;
    std::vector<int16_t> out(1000);
    size_t made = 0;
    for (size_t request = 1; request <= 200; ++request) {
        // Requests of uneven sizes, as a sound server may make them.
        const size_t count = 500 + request * 37 % 500;
        resampler.Pull(out.data(), count);
        made += count;
        const double ahead = double(resampler.input_taken()) - step * double(made);
        ASSERT_GT(ahead, DeviceResampler::LookaheadInputSamples - 1.5) << request;
        ASSERT_LT(ahead, DeviceResampler::LookaheadInputSamples + 1.5) << request;
    }
}

TEST(DeviceResampler, ALoudWaveClipsRatherThanWraps) {
    // A full-scale wave that alternates with a slip where two samples agree:
    // between two samples the taps alternate in sign the same way, so at that
    // phase their products all add up, to more than twice full scale: past 32
    // bits if the sum were taken whole. The filter is linear, so the output is
    // twice that of the same wave at half the size, clipped, and never a sum that
    // wrapped round to the other sign.
    auto wave = [](int16_t size) {
        return [size, made = uint64_t(0)](int16_t* out, size_t n) mutable {
            for (size_t i = 0; i < n; ++i, ++made) out[i] = int16_t((made % 64 + made / 64) % 2 ? -size : size);
        };
    };
    for (uint32_t device_hz : {96000u, 48000u, 44100u}) {
        DeviceResampler full(CardRateHz, device_hz, wave(32766));
        DeviceResampler half(CardRateHz, device_hz, wave(16383));
        const std::vector<int16_t> loud = PullInBuffers(full, 20000, 768);
        const std::vector<int16_t> quiet = PullInBuffers(half, 20000, 768);
        for (size_t i = 0; i < loud.size(); ++i)
            ASSERT_NEAR(loud[i], std::clamp(2 * int(quiet[i]), -32768, 32767), 2) << device_hz << " Hz, sample " << i;
    }
}

}  // namespace
}  // namespace output
