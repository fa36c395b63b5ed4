// The stored song's promised shape, read from the SongModule bytes themselves:
// its size, bank, order list, the values its cells use, and that the second pass
// through the order list plays every note on the instrument of the first.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "hw/fm/module_layout.h"
#include "titlecard/song_module.h"

namespace {

constexpr int Patterns = 3;
constexpr int Instruments = 12;

struct Cell {
    uint8_t note;
    uint8_t effect;
};

Cell At(int pattern, int row, int channel) {
    const uint8_t* cell =
        SongModule + fm::PatternsOffset + fm::PatternBytes * pattern + fm::RowBytes * row + fm::CellBytes * channel;
    return {cell[0], cell[1]};
}

template <typename Visit>
void EachCell(Visit visit) {
    for (int p = 0; p < Patterns; ++p)
        for (int r = 0; r < fm::RowsPerPattern; ++r)
            for (int c = 0; c < fm::ChannelCount; ++c) visit(p, r, c, At(p, r, c));
}

bool IsNote(uint8_t note) { return note >= 0x02 && note <= 0x61; }

TEST(StoredSong, IsThreePatternsLong) {
    EXPECT_EQ(sizeof(SongModule), size_t(5043));
    EXPECT_EQ(sizeof(SongModule), size_t(fm::PatternsOffset + Patterns * fm::PatternBytes));
}

TEST(StoredSong, BankHoldsTwelveInstrumentsAndNothingElse) {
    for (int n = 0; n < fm::InstrumentCount; ++n) {
        bool any = false;
        for (int i = 0; i < fm::InstrumentBytes; ++i) any |= SongModule[fm::InstrumentBytes * n + i] != 0;
        EXPECT_EQ(any, n < Instruments) << "instrument " << n;
    }
}

TEST(StoredSong, OrderListPlaysIntroVerseTwiceChorusTwiceThenRestarts) {
    const uint8_t expected[] = {0x00, 0x01, 0x01, 0x02, 0x02, 0xFF};
    for (int pos = 0; pos < fm::PositionCount; ++pos)
        EXPECT_EQ(SongModule[fm::OrderListOffset + pos], pos < 6 ? expected[pos] : 0) << "position " << pos;
}

TEST(StoredSong, CellsHoldOnlyValuesThePlayerDefines) {
    EachCell([](int p, int r, int c, Cell cell) {
        SCOPED_TRACE(testing::Message() << "pattern " << p << " row " << r << " channel " << c);
        uint8_t n = cell.note;
        EXPECT_TRUE(n == 0x00 || n == 0x01 || IsNote(n) || n == 0x7F || n == 0x80) << int(n);
        if (n == 0x80) {
            EXPECT_LT(cell.effect, Instruments) << "an instrument change names a defined instrument";
            return;
        }
        uint8_t kind = cell.effect >> 4;
        EXPECT_TRUE(cell.effect == 0x00 || cell.effect == 0x01 || kind == 0x1 || kind == 0x2 || kind == 0xA ||
                    kind == 0xB || kind == 0xC)
            << "effect " << int(cell.effect);
    });
}

// No speed effect and no break: every position is 64 rows of 2 ticks, so the
// five positions take 640 ticks before the song starts again.
TEST(StoredSong, KeepsSpeedTwoAndFullPatterns) {
    EachCell([](int p, int r, int c, Cell cell) {
        if (cell.note == 0x80) return;
        EXPECT_NE(cell.effect >> 4, 0xF) << "speed effect at pattern " << p << " row " << r << " channel " << c;
        EXPECT_NE(cell.effect, 0x01) << "break at pattern " << p << " row " << r << " channel " << c;
    });
}

TEST(StoredSong, UsesEveryChannelTheLevelEffectsKeyOffsAndTwoInstrumentChanges) {
    std::array<bool, fm::ChannelCount> played{};
    std::set<uint8_t> effects;
    int key_offs = 0, changes = 0;
    EachCell([&](int, int, int c, Cell cell) {
        if (IsNote(cell.note)) played[c] = true;
        if (cell.note == 0x7F) ++key_offs;
        if (cell.note == 0x80)
            ++changes;
        else
            effects.insert(cell.effect);
    });
    for (int c = 0; c < fm::ChannelCount; ++c) EXPECT_TRUE(played[c]) << "channel " << c << " plays no note";
    for (uint8_t effect : {0xC0, 0xC2, 0xC3}) EXPECT_TRUE(effects.count(effect)) << "no effect " << int(effect);
    EXPECT_GT(key_offs, 0);
    EXPECT_EQ(changes, 2);
}

// Instrument changes last until the next one, across patterns and across the
// restart; every note of the second pass must sound on the instrument it had in
// the first, so the loop plays like the first time through.
TEST(StoredSong, EveryPassPlaysEachNoteOnTheSameInstrument) {
    std::array<int, fm::ChannelCount> instrument{};
    for (int c = 0; c < fm::ChannelCount; ++c) instrument[c] = c;
    std::vector<int> heard[2];
    for (int pass = 0; pass < 2; ++pass)
        for (int pos = 0; SongModule[fm::OrderListOffset + pos] != 0xFF; ++pos)
            for (int r = 0; r < fm::RowsPerPattern; ++r)
                for (int c = 0; c < fm::ChannelCount; ++c) {
                    Cell cell = At(SongModule[fm::OrderListOffset + pos], r, c);
                    if (cell.note == 0x80) instrument[c] = cell.effect & 0x7F;
                    if (IsNote(cell.note)) heard[pass].push_back(instrument[c]);
                }
    ASSERT_EQ(heard[0].size(), heard[1].size());
    EXPECT_EQ(heard[0], heard[1]);
}

}  // namespace
