// StopSong leaves the card silent on every emulator, even when a note was held
// by an instrument that never releases (release rate 0): the chip keeps such a
// note sounding after key off, at whatever level the registers give it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "hw/fm/module_layout.h"
#include "hw/model/fm/fm_card.h"
#include "hw/model/fm/opl_emulators.h"

namespace hw::model {
namespace {

// Every channel holds a note on a loud, sustained instrument with release rate 0.
std::vector<uint8_t> HeldChord() {
    std::vector<uint8_t> module(fm::PatternsOffset + fm::PatternBytes, 0);
    const uint8_t organ[12] = {0x21, 0x21, 0x00, 0x00, 0xF0, 0xF0, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    for (int c = 0; c < 9; ++c) {
        std::copy(organ, organ + 12, module.begin() + 12 * c);
        module[fm::PatternsOffset + 2 * c] = static_cast<uint8_t>(0x26 + 3 * c);
    }
    module[fm::OrderListOffset] = 0x00;
    module[fm::OrderListOffset + 1] = 0xFF;
    return module;
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

TEST(StopSong, TheCardFallsSilentAtOnceWhateverTheInstrument) {
    const std::vector<uint8_t> module = HeldChord();
    for (const OplEmulator& emulator : OplEmulators()) {
        const std::string_view name = emulator.name;
        FmCard card(emulator.make(FmCard::SampleRateHz));
        card.StartSong(module.data(), static_cast<uint16_t>(module.size()));
        std::vector<int16_t> samples(FmCard::SampleRateHz / 2);
        card.Render(samples.data(), samples.size());
        ASSERT_GT(Peak(samples), 1000) << name << ": the chord should sound";
        card.StopSong();
        // The stop's fade, then 50 ms for the envelopes to close.
        card.Render(samples.data(), 2 * FmCard::StopFadeSamples + FmCard::SampleRateHz / 20);
        card.Render(samples.data(), samples.size());
        // Nothing to hear: the output stays within a few steps (-78 dB) of a
        // fixed offset, which the emulators that hold an envelope open after
        // key off leave where the stopped phase froze it.
        auto [low, high] = std::minmax_element(samples.begin(), samples.end());
        EXPECT_LE(*high - *low, 4) << name << ": still sounding after StopSong";
        EXPECT_LE(Peak(samples), 64) << name;
    }
}

// The wave is not cut: over the fade's 5 ms it shrinks to nothing in a straight
// ramp, the silencing writes are recorded when StopSong is called, and the card
// stays at 0 until the song starts again.
TEST(StopSong, FadesTheLastFiveMillisecondsAndRecordsItsWritesAtOnce) {
    const std::vector<uint8_t> module = HeldChord();
    FmCard card(FindOplEmulator("nuked")->make(FmCard::SampleRateHz));
    size_t writes = 0;
    card.SetWriteRecorder([&writes](uint32_t, uint16_t, uint8_t) { ++writes; });
    card.StartSong(module.data(), static_cast<uint16_t>(module.size()));
    std::vector<int16_t> before(FmCard::SampleRateHz / 2);
    card.Render(before.data(), before.size());
    const int peak = Peak(before);
    const size_t writes_before_stop = writes;
    card.StopSong();
    EXPECT_GT(writes, writes_before_stop) << "the silencing writes are recorded at once";

    std::vector<int16_t> fade(FmCard::StopFadeSamples);
    card.Render(fade.data(), fade.size());
    const size_t quarter = fade.size() / 4;
    for (size_t q = 0; q < 4; ++q) {
        std::vector<int16_t> part(fade.begin() + q * quarter, fade.begin() + (q + 1) * quarter);
        EXPECT_LE(Peak(part), peak * int(4 - q) / 4 + 1) << "quarter " << q;
    }
    EXPECT_GT(Peak(fade), peak / 4) << "the fade starts from the music as it was";

    std::vector<int16_t> after(FmCard::SampleRateHz / 10);
    card.Render(after.data(), after.size());
    EXPECT_EQ(Peak(after), 0);
    card.StartSong(module.data(), static_cast<uint16_t>(module.size()));
    card.Render(after.data(), after.size());
    EXPECT_GT(Peak(after), 1000) << "a new start sounds again";
}

}  // namespace
}  // namespace hw::model
