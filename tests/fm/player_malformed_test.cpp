// Modules whose bytes fall outside the layout: the player reads nothing past
// the module's end, every tick returns, and the card only gets real registers.
#include "tests/fm/player_fixture.h"

#include <random>

#include "hw/fm/module_layout.h"

namespace fmtest {
namespace {

using W = OplWriteRecord;

TEST_F(PlayerTest, ModuleTooShortForTheOrderListIsRefused) {
    for (size_t size : {size_t(0), size_t(1), size_t(1535), size_t(1586)}) {
        std::vector<uint8_t> bytes(size, 0);
        EXPECT_FALSE(fm::ModulePlayable(bytes.data(), uint16_t(size))) << size;
        StartBytes(bytes.data(), size);
        EXPECT_FALSE(fm::PlayerActive()) << size;
        EXPECT_TRUE(Play(5).empty()) << size;
    }
    fm::PlayerStart(nullptr, 5043);
    EXPECT_FALSE(fm::PlayerActive());
    EXPECT_TRUE(OplRecorder::Log().empty());
}

TEST_F(PlayerTest, OrderListWhoseFirstPositionsLoopIsRefused) {
    EXPECT_TRUE(fm::ModulePlayable(ModuleBuilder({0x81, 0x00}).Bytes().data(), fm::PatternsOffset));
    for (auto order : {std::vector<uint8_t>{0x80}, std::vector<uint8_t>{0x81, 0x80}}) {
        EXPECT_FALSE(fm::ModulePlayable(ModuleBuilder(order).Bytes().data(), fm::PatternsOffset));
        Start(ModuleBuilder(order));
        EXPECT_FALSE(fm::PlayerActive());
        EXPECT_TRUE(OplRecorder::Log().empty());
    }
}

TEST_F(PlayerTest, RefusedStartStopsTheSongPlaying) {
    Start(ModuleBuilder());
    ASSERT_TRUE(fm::PlayerActive());
    OplRecorder::ClearLog();
    std::vector<uint8_t> short_module(100, 0);
    fm::PlayerStart(short_module.data(), uint16_t(short_module.size()));
    EXPECT_FALSE(fm::PlayerActive());
    EXPECT_EQ(OplRecorder::Reg(0x43), 0x3F);  // muted
}

// Rows of a pattern that lies wholly or partly past the end are silent; the
// song goes on through them and comes back round.
TEST_F(PlayerTest, PatternsPastTheEndPlayAsSilence) {
    ModuleBuilder b({0x00, 0x05, 0xFF});
    b.SetCell(0, 0, 0, 0x02, 0x01);  // one row, then position 1 (pattern 5)
    b.SetCell(0, 0, 8, 0x00, 0xF0);
    Start(b);
    OplRecorder::Tick();
    EXPECT_TRUE(Play(64).empty());
    EXPECT_EQ(fm::PlayerWhere().position, 0);
    EXPECT_FALSE(Play().empty());  // pattern 0 again

    // Cut inside row 0: channel 8's effect byte is missing and reads as 00h.
    ModuleBuilder cut;
    cut.SetCell(0, 0, 8, 0x02, 0xA5).Resize(fm::PatternsOffset + 17);
    Start(cut);
    EXPECT_EQ(Play(), (std::vector<W>{{1, 0xB8, 0x00}, {1, 0xA8, 0x6B}, {1, 0xB8, 0x21}}));
    EXPECT_TRUE(Play(126).empty());  // rows 1-63, ticks 3 to 127
    EXPECT_FALSE(Play(2).empty());   // row 0 again on tick 129

    // Only the order list: nothing but silence, for ever.
    Start(ModuleBuilder().Resize(fm::PatternsOffset));
    EXPECT_TRUE(fm::PlayerActive());
    EXPECT_TRUE(Play(1000).empty());
}

// Notes 62h-7Eh and 81h-FFh are no note; their cell's effect still acts.
TEST_F(PlayerTest, OddNoteValuesPlayNoNote) {
    for (uint8_t note : {0x62, 0x70, 0x7E, 0x81, 0xC0, 0xFF}) {
        ModuleBuilder b;
        b.SetCell(0, 0, 3, 0x02, 0x00).SetCell(0, 1, 3, note, 0xA5);
        Start(b);
        OplRecorder::Tick(2);
        EXPECT_EQ(Play(), (std::vector<W>{{3, 0x4B, 0x14}})) << std::hex << int(note);
    }
}

TEST_F(PlayerTest, UnknownEffectsDoNothing) {
    for (uint8_t effect : {0x02, 0x0F, 0x30, 0x5F, 0x9A, 0xD3, 0xE7}) {
        ModuleBuilder b;
        b.SetCell(0, 0, 3, 0x02, 0x00).SetCell(0, 1, 3, 0x00, effect);
        Start(b);
        OplRecorder::Tick(2);
        EXPECT_TRUE(Play().empty()) << std::hex << int(effect);
        EXPECT_EQ(fm::PlayerWhere().row, 2) << std::hex << int(effect);
    }
}

bool IsOpl2Register(uint16_t r) {
    auto op = [](uint16_t base, uint16_t reg) {
        uint16_t o = reg - base;
        return reg >= base && o < 0x16 && (o & 7) < 6;
    };
    return r == 0x01 || op(0x20, r) || op(0x40, r) || op(0x60, r) || op(0x80, r) || op(0xE0, r) ||
           (r >= 0xA0 && r <= 0xA8) || (r >= 0xB0 && r <= 0xB8) || (r >= 0xC0 && r <= 0xC8);
}

// Random bytes of random lengths, order lists full of jumps and patterns past
// the end; run from an exact-size heap copy (and under AddressSanitizer in a
// sanitizer build) for a song's worth of ticks.
TEST_F(PlayerTest, RandomModulesStayInsideAndWriteOnlyRealRegisters) {
    std::mt19937 random(20261218);
    for (int n = 0; n < 300; ++n) {
        size_t size = fm::PatternsOffset + random() % (fm::PatternBytes * 3);
        std::vector<uint8_t> bytes(size);
        for (auto& byte : bytes) byte = uint8_t(random());
        for (int p = 0; p < fm::PositionCount; ++p) {  // mostly small pattern numbers and jumps
            uint32_t pick = random() % 4;
            if (pick == 0) bytes[fm::OrderListOffset + p] = uint8_t(random() % 4);
            if (pick == 1) bytes[fm::OrderListOffset + p] = uint8_t(0x80 + random() % 0x34);
        }
        StartBytes(bytes.data(), size);
        OplRecorder::Tick(3000);
        for (const auto& w : OplRecorder::Log())
            ASSERT_TRUE(IsOpl2Register(w.reg)) << "module " << n << " reg " << std::hex << w.reg;
        if (fm::PlayerActive()) {
            EXPECT_LT(fm::PlayerWhere().position, 51);
            EXPECT_LT(fm::PlayerWhere().row, 64);
        }
    }
}

}  // namespace
}  // namespace fmtest
