// Starting, pacing and stopping a song.
#include "tests/fm/player_fixture.h"

namespace fmtest {
namespace {

using W = OplWriteRecord;

// Instrument n with bytes n*16 + i, level bytes without key-scale bits, so
// each register shows which instrument and byte it came from.
Instrument Numbered(int n) {
    Instrument ins{};
    for (int i = 0; i < 12; ++i) ins[i] = static_cast<uint8_t>(n * 16 + i);
    ins[2] = static_cast<uint8_t>(n);
    ins[3] = static_cast<uint8_t>(n + 0x20);
    return ins;
}

TEST_F(PlayerTest, StartEnablesWaveSelectKeysOffAndLoadsInstrumentCIntoChannelC) {
    ModuleBuilder b;
    for (int n = 0; n < 10; ++n) b.SetInstrument(n, Numbered(n));
    Start(b);
    ASSERT_TRUE(fm::PlayerActive());

    std::vector<W> expected = {{0, 0x01, 0x20}};
    for (int c = 0; c < 9; ++c) expected.push_back({0, uint16_t(0xB0 + c), 0x00});
    for (int c = 0; c < 9; ++c) {
        Instrument ins = Numbered(c);
        uint16_t car = CarrierOf(c), mod = ModulatorOf(c);
        const uint16_t regs[11] = {uint16_t(0x20 + car), uint16_t(0x20 + mod), uint16_t(0x40 + car),
                                   uint16_t(0x40 + mod), uint16_t(0x60 + car), uint16_t(0x60 + mod),
                                   uint16_t(0x80 + car), uint16_t(0x80 + mod), uint16_t(0xC0 + c),
                                   uint16_t(0xE0 + car), uint16_t(0xE0 + mod)};
        for (int i = 0; i < 11; ++i) expected.push_back({0, regs[i], ins[i]});
    }
    EXPECT_EQ(OplRecorder::Log(), expected);
    EXPECT_EQ(fm::PlayerWhere().position, 0);
    EXPECT_EQ(fm::PlayerWhere().row, 0);
}

// Ticks, among the first 16, on which channel 0 is keyed on.
std::vector<int> KeyOnTicks() {
    std::vector<int> ticks;
    for (int tick = 1; tick <= 16; ++tick) {
        OplRecorder::Tick();
        for (const auto& w : OplRecorder::WritesIn(tick))
            if (w.reg == 0xB0 && (w.value & 0x20)) ticks.push_back(tick);
    }
    return ticks;
}

TEST_F(PlayerTest, FirstRowOnFirstTickThenARowEverySpeedTicks) {
    struct Case {
        uint8_t effect_on_row0;  // on channel 8, so channel 0 only plays notes
        std::vector<int> key_on_ticks;
    };
    const Case cases[] = {
        {0x00, {1, 3, 5, 7}},   // speed 2 from the start
        {0xF0, {1, 2, 3, 4}},   // speed 1: a row every tick
        {0xF3, {1, 5, 9, 13}},  // speed 4, from the row after the effect
        {0xF1, {1, 3, 5, 7}},   // speed 2 set explicitly
    };
    for (const Case& k : cases) {
        ModuleBuilder b;
        for (int r = 0; r < 4; ++r) b.SetCell(0, r, 0, uint8_t(0x02 + r), 0x00);
        b.SetCell(0, 0, 8, 0x00, k.effect_on_row0);
        Start(b);
        EXPECT_EQ(KeyOnTicks(), k.key_on_ticks) << "effect " << std::hex << int(k.effect_on_row0);
    }
}

TEST_F(PlayerTest, StopMutesEveryChannelAndForgetsTheSong) {
    ModuleBuilder b;
    for (int c = 0; c < 9; ++c) b.SetCell(0, 0, c, 0x30, 0x00);
    Start(b);
    OplRecorder::Tick();
    fm::PlayerStop();
    EXPECT_FALSE(fm::PlayerActive());
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(OplRecorder::Reg(0x40 + CarrierOf(c)), 0x3F) << c;
        EXPECT_EQ(OplRecorder::Reg(0x40 + ModulatorOf(c)), 0x3F) << c;
        EXPECT_EQ(OplRecorder::Reg(0xB0 + c) & 0x20, 0) << c;
    }
    EXPECT_TRUE(Play(10).empty());
    fm::PlayerStop();  // nothing playing: no writes
    EXPECT_TRUE(OplRecorder::Log().empty());
}

TEST_F(PlayerTest, StartWhilePlayingBeginsAgainAtRowZeroAndSpeedTwo) {
    ModuleBuilder b({0x00, 0x01, 0xFF}, 2);
    b.SetCell(0, 1, 8, 0x00, 0xF0);  // speed 1 from row 1 on
    b.SetCell(0, 3, 0, 0x00, 0x01);  // break after row 3
    Start(b);
    OplRecorder::Tick(6);  // rows 0 (tick 1), 1 (3), 2 (4), 3 (5), then position 1
    ASSERT_EQ(fm::PlayerWhere().position, 1);

    fm::PlayerStart(module_.get(), static_cast<uint16_t>(b.Bytes().size()));
    EXPECT_TRUE(fm::PlayerActive());
    EXPECT_EQ(fm::PlayerWhere().position, 0);
    EXPECT_EQ(fm::PlayerWhere().row, 0);
    OplRecorder::Tick();
    EXPECT_EQ(fm::PlayerWhere().row, 1);
    OplRecorder::Tick();  // speed is 2 again: row 1 is not due yet
    EXPECT_EQ(fm::PlayerWhere().row, 1);
    OplRecorder::Tick();
    EXPECT_EQ(fm::PlayerWhere().row, 2);
}

}  // namespace
}  // namespace fmtest
