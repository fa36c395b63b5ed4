// The FM card's clock: timer ticks on the sample clock, exactly where the 8253
// puts them whatever the sizes of the blocks the samples are asked for in, and
// the tick numbers the register log gives the writes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "hw/fm/module_layout.h"
#include "hw/model/fm/fm_card.h"
#include "hw/model/fm/opl_emulators.h"
#include "hw/model/fm/timer_schedule.h"
#include "output/opl_log.h"

namespace hw::model {
namespace {

struct Write {
    uint32_t tick;
    uint16_t reg;
    uint8_t value;
    uint64_t sample;  // the card's time when the write was made
    bool operator==(const Write&) const = default;
};

// A card on the stand-in player, recording what it writes and plays.
struct RecordedCard {
    RecordedCard() : card(FindOplEmulator("nuked")->make(FmCard::SampleRateHz)) {
        card.SetWriteRecorder([this](uint32_t tick, uint16_t reg, uint8_t value) {
            writes.push_back({tick, reg, value, card.sample_position()});
        });
        card.SetSampleRecorder([this](const int16_t* s, size_t n) { samples.insert(samples.end(), s, s + n); });
    }
    FmCard card;
    std::vector<Write> writes;
    std::vector<int16_t> samples;
};

const std::vector<uint8_t> AnyModule(fm::PatternsOffset + fm::PatternBytes);

TEST(TimerSchedule, AccumulatorMatchesTheFormulaAtEveryRate) {
    for (uint64_t rate : {8000ull, 11025ull, 44100ull, 48000ull, 49716ull, 96000ull}) {
        TimerSchedule schedule(rate);
        for (uint64_t n = 1; n <= 200000; ++n) {
            ASSERT_EQ(schedule.next_tick_sample(), TickSample(n, rate)) << "rate " << rate << " tick " << n;
            schedule.Advance();
        }
    }
    // One tick at the card's rate: 49716 * 65536 / 1193182 = 2730.63 samples.
    EXPECT_EQ(TickSample(1, FmCard::SampleRateHz), 2731u);
    EXPECT_EQ(TickSample(3, FmCard::SampleRateHz), 8193u);  // 8192.014
}

TEST(FmCard, TicksFallOnTheirSamplesWhateverTheBlockSizes) {
    // Block sizes in a repeating pattern; 0 means "time passes, nobody listens".
    const std::vector<std::vector<size_t>> patterns = {
        {1}, {2731}, {2730}, {4096}, {7, 1000, 3, 0}, {44100 / 70}, {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144}};
    const uint64_t total = 3 * FmCard::SampleRateHz;
    std::vector<int16_t> reference;
    for (const auto& pattern : patterns) {
        RecordedCard r;
        r.card.StartSong(AnyModule.data(), static_cast<uint16_t>(AnyModule.size()));
        std::vector<int16_t> block;
        for (size_t i = 0; r.card.sample_position() < total; ++i) {
            size_t size = pattern[i % pattern.size()];
            size_t left = static_cast<size_t>(total - r.card.sample_position());
            if (size == 0) {
                r.card.RenderUntil(r.card.sample_position() + (left < 500 ? left : 500));
                continue;
            }
            block.resize(size < left ? size : left);
            r.card.Render(block.data(), block.size());
        }
        uint32_t ticks_seen = 0;
        for (const Write& w : r.writes) {
            if (w.reg != 0xA1) continue;
            ++ticks_seen;
            ASSERT_EQ(w.tick, ticks_seen);
            ASSERT_EQ(w.sample, TickSample(w.tick, FmCard::SampleRateHz)) << "tick " << w.tick;
        }
        EXPECT_EQ(ticks_seen, 54u);  // 3 s at 18.2065 ticks a second
        ASSERT_EQ(r.samples.size(), total);
        if (reference.empty()) reference = r.samples;
        EXPECT_EQ(r.samples, reference) << "the output depends on the block sizes";
    }
}

TEST(FmCard, StartSongWritesAreTickZeroAndTicksCountFromTheLatestStart) {
    RecordedCard r;
    r.card.RenderUntil(10000);  // the timer runs before any song: ticks 1 to 3 pass unseen
    EXPECT_TRUE(r.writes.empty());
    r.card.StartSong(AnyModule.data(), static_cast<uint16_t>(AnyModule.size()));
    ASSERT_FALSE(r.writes.empty());
    for (const Write& w : r.writes) EXPECT_EQ(w.tick, 0u);
    size_t start_writes = r.writes.size();

    r.card.RenderUntil(TickSample(6, FmCard::SampleRateHz));  // timer ticks 4 and 5
    ASSERT_EQ(r.writes.size(), start_writes + 2);
    // The song's first tick is the timer's next one, on the 8253's own schedule.
    EXPECT_EQ(r.writes[start_writes], (Write{1, 0xA1, 1, TickSample(4, FmCard::SampleRateHz)}));
    EXPECT_EQ(r.writes[start_writes + 1], (Write{2, 0xA1, 2, TickSample(5, FmCard::SampleRateHz)}));

    // A second start begins again: its writes are tick 0, the next tick is 1.
    r.writes.clear();
    r.card.StartSong(AnyModule.data(), static_cast<uint16_t>(AnyModule.size()));
    EXPECT_EQ(r.writes.size(), start_writes);
    for (const Write& w : r.writes) EXPECT_EQ(w.tick, 0u);
    r.writes.clear();
    r.card.RenderUntil(TickSample(7, FmCard::SampleRateHz));
    ASSERT_EQ(r.writes.size(), 1u);
    EXPECT_EQ(r.writes[0], (Write{1, 0xA1, 1, TickSample(6, FmCard::SampleRateHz)}));
}

TEST(FmCard, StopSongSilencesOnceAndDoesNothingWhenIdle) {
    RecordedCard r;
    r.card.StopSong();  // nothing playing yet
    EXPECT_TRUE(r.writes.empty());
    r.card.StartSong(AnyModule.data(), static_cast<uint16_t>(AnyModule.size()));
    r.card.RenderUntil(TickSample(3, FmCard::SampleRateHz));
    r.writes.clear();
    r.card.StopSong();
    ASSERT_EQ(r.writes.size(), 1u);
    EXPECT_EQ(r.writes[0].tick, 2u);  // made after the second tick
    r.writes.clear();
    r.card.StopSong();                                         // already stopped
    r.card.RenderUntil(TickSample(10, FmCard::SampleRateHz));  // and no more ticks reach the player
    EXPECT_TRUE(r.writes.empty());
    EXPECT_FALSE(r.card.playing());
}

TEST(FmCard, AModuleThePlayerRefusesPlaysNothing) {
    RecordedCard r;
    const std::vector<uint8_t> too_short(1000);
    r.card.StartSong(too_short.data(), static_cast<uint16_t>(too_short.size()));
    EXPECT_FALSE(r.card.playing());
    r.card.RenderUntil(TickSample(5, FmCard::SampleRateHz));
    EXPECT_TRUE(r.writes.empty());
}

TEST(OplLog, LinesAreDecimalTickAndHexRegisterAndValue) {
    struct Case {
        uint32_t tick;
        uint16_t reg;
        uint8_t value;
        const char* line;
    };
    for (const Case& c :
         {Case{0, 0x01, 0x20, "0 01 20"}, Case{7, 0xB8, 0x0F, "7 B8 0F"}, Case{640, 0x43, 0x3F, "640 43 3F"},
          Case{12, 0x105, 0x01, "12 105 01"}, Case{4294967295u, 0x00, 0x00, "4294967295 00 00"}}) {
        EXPECT_EQ(output::OplLogLine(c.tick, c.reg, c.value), c.line);
    }
}

TEST(OplEmulator, EveryEmulatorOfTheTablePlaysATone) {
    for (const OplEmulator& emulator : OplEmulators()) {
        const std::string_view name = emulator.name;
        std::unique_ptr<OplChip> chip = emulator.make(FmCard::SampleRateHz);
        ASSERT_NE(chip, nullptr) << name;
        // Channel 0, carrier only, full level: a sine of about 440 Hz.
        for (auto [reg, value] : std::vector<std::pair<uint16_t, uint8_t>>{{0x20, 0x01},
                                                                           {0x23, 0x01},
                                                                           {0x40, 0x3F},
                                                                           {0x43, 0x00},
                                                                           {0x60, 0xF0},
                                                                           {0x63, 0xF0},
                                                                           {0xC0, 0x01},
                                                                           {0xA0, 0x44},
                                                                           {0xB0, 0x32}}) {
            chip->Write(reg, value);
        }
        // One sample past the block shows that no emulator writes beyond it.
        std::vector<int16_t> out(5001, 0x7777);
        chip->Render(out.data(), 5000);
        EXPECT_EQ(out[5000], 0x7777) << name;
        int peak = 0, crossings = 0;
        for (size_t i = 1000; i < 5000; ++i) {
            peak = std::max(peak, std::abs(int(out[i])));
            crossings += (out[i - 1] < 0) != (out[i] < 0);
        }
        EXPECT_GT(peak, 2000) << name;
        // 4000 samples at 49716 Hz of a 440 Hz tone: about 71 sign changes.
        EXPECT_NEAR(crossings, 71, 4) << name;
    }
}

}  // namespace
}  // namespace hw::model
