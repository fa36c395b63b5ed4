// What each effect byte makes the card do.
#include "tests/fm/player_fixture.h"

namespace fmtest {
namespace {

using W = OplWriteRecord;

// Channel 0 plays `note` on row 0, then the slides on rows 1, 2, ... (at speed
// 1, set on channel 8). The F-number's low byte moves by x + 1 per slide and
// wraps within 8 bits; bits 8-9 and the block in B0h stay.
TEST_F(PlayerTest, SlidesMoveTheLowByteOnlyAndAddFineTuneOnEveryWrite) {
    struct Case {
        const char* name;
        uint8_t note, fine_byte;
        std::vector<uint8_t> slides;
        uint8_t a0, b0;
    };
    const Case cases[] = {
        {"1xh up by x+1", 0x02, 0x00, {0x13}, 0x6F, 0x21},                          // 16Bh + 4
        {"2xh down by x+1", 0x02, 0x00, {0x20}, 0x6A, 0x21},                        // 16Bh - 1
        {"up past FFh", 0x5B, 0x00, {0x1F, 0x1F}, 0x05, 0x3D},                      // block 7, 1E5h: F5h, 05h
        {"down past 00h", 0x0A, 0x00, {0x2F, 0x2F, 0x2F, 0x2F, 0x2F}, 0xF1, 0x22},  // 241h
        {"fine tune sum wraps", 0x5B, 0xF0, {0x1F}, 0x04, 0x3D},                    // F5h + 0Fh
        {"slide with the note", 0x02, 0x20, {}, 0x6F + 2, 0x21},                    // 13h in the note's cell
    };
    for (const Case& k : cases) {
        ModuleBuilder b;
        Instrument ins{};
        ins[11] = k.fine_byte;
        b.SetInstrument(0, ins);
        b.SetCell(0, 0, 0, k.note, k.slides.empty() ? 0x13 : 0x00);
        b.SetCell(0, 0, 8, 0x00, 0xF0);
        for (size_t i = 0; i < k.slides.size(); ++i) b.SetCell(0, int(i) + 1, 0, 0x00, k.slides[i]);
        Start(b);
        OplRecorder::Tick(1 + int(k.slides.size()));
        EXPECT_EQ(OplRecorder::Reg(0xA0), k.a0) << k.name;
        EXPECT_EQ(OplRecorder::Reg(0xB0), k.b0) << k.name;
    }
}

// A slide on a sounding note writes both frequency registers at once, key
// still on; one on a note of the same cell only changes what is keyed.
TEST_F(PlayerTest, SlideWritesAtOnceUnlessANoteIsKeyedThisTick) {
    ModuleBuilder b;
    b.SetCell(0, 0, 0, 0x02, 0x10).SetCell(0, 1, 0, 0x00, 0x10);
    Start(b);
    EXPECT_EQ(Play(), (std::vector<W>{{1, 0xB0, 0x00}, {1, 0xA0, 0x6C}, {1, 0xB0, 0x21}}));
    EXPECT_EQ(Play(2), (std::vector<W>{{3, 0xA0, 0x6D}, {3, 0xB0, 0x21}}));
}

// Level effects on channel 4 (modulator 09h, carrier 0Ch): the level is 4x
// with key-scale level 0; the instrument's levels are 3Fh with key-scale 3.
TEST_F(PlayerTest, LevelEffectsSetCarrierModulatorOrBoth) {
    struct Case {
        uint8_t effect, connection;
        std::vector<W> writes;
    };
    const Case cases[] = {
        {0xA7, 0x00, {{1, 0x4C, 0x1C}}},
        {0xA0, 0x01, {{1, 0x4C, 0x00}}},
        {0xAF, 0x00, {{1, 0x4C, 0x3C}}},
        {0xB3, 0x01, {{1, 0x49, 0x0C}}},
        {0xC5, 0x01, {{1, 0x4C, 0x14}, {1, 0x49, 0x14}}},
        {0xC5, 0x00, {{1, 0x4C, 0x14}}},
    };
    for (const Case& k : cases) {
        ModuleBuilder b;
        Instrument ins{};
        ins[2] = ins[3] = 0xFF;
        ins[8] = k.connection;
        b.SetInstrument(4, ins);
        b.SetCell(0, 0, 4, 0x00, k.effect);
        Start(b);
        EXPECT_EQ(Play(), k.writes) << std::hex << int(k.effect) << " " << int(k.connection);
    }
}

// A break on channel 2 still lets channels 3-8 of the row play; the next row
// is row 0 of the next position.
TEST_F(PlayerTest, BreakLetsTheRestOfTheRowPlay) {
    ModuleBuilder b({0x00, 0x01, 0xFF}, 2);
    b.SetCell(0, 0, 2, 0x00, 0x01);
    b.SetCell(0, 0, 5, 0x02, 0x00);
    b.SetCell(0, 0, 8, 0x00, 0xA3);
    b.SetCell(0, 1, 0, 0x02, 0x00);  // never reached
    Start(b);
    std::vector<W> writes = Play();
    EXPECT_EQ(writes, (std::vector<W>{{1, 0xB5, 0x00}, {1, 0x55, 0x0C}, {1, 0xA5, 0x6B}, {1, 0xB5, 0x21}}));
    EXPECT_EQ(fm::PlayerWhere().position, 1);
    EXPECT_EQ(fm::PlayerWhere().row, 0);
    OplRecorder::Tick(2);
    EXPECT_EQ(OplRecorder::Reg(0xA0), -1);
}

TEST_F(PlayerTest, AfterRowSixtyThreeComesTheNextPosition) {
    ModuleBuilder b({0x00, 0x00, 0xFF});
    b.SetCell(0, 0, 8, 0x00, 0xF0);
    Start(b);
    OplRecorder::Tick(63);
    EXPECT_EQ(fm::PlayerWhere().position, 0);
    EXPECT_EQ(fm::PlayerWhere().row, 63);
    OplRecorder::Tick();
    EXPECT_EQ(fm::PlayerWhere().position, 1);
    EXPECT_EQ(fm::PlayerWhere().row, 0);
}

}  // namespace
}  // namespace fmtest
