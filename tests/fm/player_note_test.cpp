// What each kind of note byte makes the card do, and the instrument loads.
#include "tests/fm/player_fixture.h"

namespace fmtest {
namespace {

using W = OplWriteRecord;

constexpr uint16_t Fnums[12] = {363, 385, 408, 432, 458, 485, 514, 544, 577, 611, 647, 686};

// Every note 02h-61h: block (n-2)/12 and the F-number list entry (n-2)%12,
// plus the instrument's fine tune (byte 11, high nibble) on the low byte.
TEST_F(PlayerTest, EveryNoteKeysItsBlockAndFnumberPlusFineTune) {
    for (uint8_t fine_byte : {0x00, 0x5F, 0xF0}) {
        ModuleBuilder b({0x00, 0x01, 0xFF}, 2);
        Instrument ins{};
        ins[11] = fine_byte;
        b.SetInstrument(0, ins);
        for (int i = 0; i < 96; ++i) b.SetCell(i / 64, i % 64, 0, uint8_t(0x02 + i), 0x00);
        b.SetCell(0, 0, 8, 0x00, 0xF0);
        Start(b);
        uint8_t fine = fine_byte >> 4;
        for (int i = 0; i < 96; ++i) {
            OplRecorder::Tick();
            uint16_t f = Fnums[i % 12];
            int block = i / 12;
            ASSERT_EQ(OplRecorder::Reg(0xA0), uint8_t((f & 0xFF) + fine)) << i;
            ASSERT_EQ(OplRecorder::Reg(0xB0), 0x20 | block << 2 | f >> 8) << i;
        }
    }
}

// Channel 0 sounds note 02h from row 0 (F-number 16Bh, block 0: B0h = 21h);
// row 1 holds the note under test on channel 0 and a level effect A5h on
// channel 8, whose write (55h := 14h) shows where "at once" ends.
struct NoteCase {
    const char* name;
    uint8_t note;
    std::vector<W> writes;  // of tick 3, the tick of row 1
};

TEST_F(PlayerTest, NoteKindsWriteAtOnceOrAtTheEndOfTheTick) {
    const NoteCase cases[] = {
        {"00h no note", 0x00, {{3, 0x55, 0x14}}},
        {"01h key off and frequency 0 at once", 0x01, {{3, 0xA0, 0x00}, {3, 0xB0, 0x00}, {3, 0x55, 0x14}}},
        {"02h-61h cut at once, keyed at the end",
         0x0E,
         {{3, 0xB0, 0x01}, {3, 0x55, 0x14}, {3, 0xA0, 0x6B}, {3, 0xB0, 0x25}}},
        {"7Fh key off at the end, frequency kept", 0x7F, {{3, 0x55, 0x14}, {3, 0xB0, 0x01}}},
    };
    for (const NoteCase& k : cases) {
        ModuleBuilder b;
        b.SetCell(0, 0, 0, 0x02, 0x00);
        b.SetCell(0, 1, 0, k.note, 0x00).SetCell(0, 1, 8, 0x00, 0xA5);
        Start(b);
        OplRecorder::Tick(2);
        EXPECT_EQ(Play(), k.writes) << k.name;
    }
}

TEST_F(PlayerTest, InstrumentChangeLoadsTheNewInstrumentAndPlaysNoEffect) {
    ModuleBuilder b;
    Instrument ins35 = {0x21, 0x31, 0x4A, 0x15, 0xF2, 0xE3, 0x54, 0x65, 0x0C, 0x01, 0x02, 0x30};
    b.SetInstrument(35, ins35);
    // Effect byte A3h: instrument 23h (35); read as an effect it would set the
    // carrier level to 0Ch.
    b.SetCell(0, 0, 1, 0x80, 0xA3);
    b.SetCell(0, 1, 1, 0x02, 0x00);
    Start(b);
    uint16_t car = CarrierOf(1), mod = ModulatorOf(1);
    std::vector<W> expected = {
        {1, uint16_t(0x20 + car), 0x21},
        {1, uint16_t(0x20 + mod), 0x31},
        {1, uint16_t(0x40 + car), 0xCA},  // key-scale level 1 -> 3
        {1, uint16_t(0x40 + mod), 0x15},  // connection bit clear: as stored
        {1, uint16_t(0x60 + car), 0xF2},
        {1, uint16_t(0x60 + mod), 0xE3},
        {1, uint16_t(0x80 + car), 0x54},
        {1, uint16_t(0x80 + mod), 0x65},
        {1, 0xC1, 0x0C},
        {1, uint16_t(0xE0 + car), 0x01},
        {1, uint16_t(0xE0 + mod), 0x02},
    };
    EXPECT_EQ(Play(), expected);
    OplRecorder::Tick(2);
    EXPECT_EQ(OplRecorder::Reg(0xA1), 0x6B + 3);  // the new instrument's fine tune
}

TEST_F(PlayerTest, ChangeToTheSameInstrumentKeepsEffectLevels) {
    ModuleBuilder b;
    Instrument ins{};
    ins[2] = 0x2A;
    ins[3] = 0x2B;
    ins[8] = 0x01;
    b.SetInstrument(2, ins).SetInstrument(5, ins);
    b.SetCell(0, 0, 2, 0x00, 0xC7);  // both levels 1Ch
    b.SetCell(0, 1, 2, 0x80, 0x02);  // instrument 2, which channel 2 has
    b.SetCell(0, 2, 2, 0x80, 0x05);  // a different one: loaded
    Start(b);
    OplRecorder::Tick();
    EXPECT_TRUE(Play(2).empty());
    EXPECT_EQ(OplRecorder::Reg(0x40 + CarrierOf(2)), 0x1C);
    EXPECT_EQ(OplRecorder::Reg(0x40 + ModulatorOf(2)), 0x1C);
    OplRecorder::Tick(2);
    EXPECT_EQ(OplRecorder::Reg(0x40 + CarrierOf(2)), 0x2A);
    EXPECT_EQ(OplRecorder::Reg(0x40 + ModulatorOf(2)), 0x2B);
}

// Bits 6-7 of the level bytes reach the chip as (4 - stored) mod 4: byte 2
// always, byte 3 only with the connection bit (byte 8 bit 0) set.
TEST_F(PlayerTest, KeyScaleLevelSwapsOneAndThree) {
    struct Case {
        uint8_t byte2, byte3, byte8;
        uint8_t carrier, modulator;
    };
    const Case cases[] = {
        {0x11, 0x22, 0x00, 0x11, 0x22},  // key-scale 0 stays 0
        {0x51, 0x62, 0x00, 0xD1, 0x62},  // 1 -> 3 on the carrier only
        {0x91, 0xA2, 0x00, 0x91, 0xA2},  // 2 stays 2
        {0xD1, 0xE2, 0x0E, 0x51, 0xE2},  // 3 -> 1; feedback bits do not count
        {0x51, 0x62, 0x01, 0xD1, 0xE2},  // connection bit: both swap
        {0xD1, 0xE2, 0x0F, 0x51, 0x62}, {0x91, 0xA2, 0x01, 0x91, 0xA2},
    };
    for (const Case& k : cases) {
        ModuleBuilder b;
        Instrument ins{};
        ins[2] = k.byte2;
        ins[3] = k.byte3;
        ins[8] = k.byte8;
        b.SetInstrument(0, ins);
        Start(b);
        EXPECT_EQ(OplRecorder::Reg(0x43), k.carrier) << std::hex << int(k.byte2);
        EXPECT_EQ(OplRecorder::Reg(0x40), k.modulator) << std::hex << int(k.byte3);
        EXPECT_EQ(OplRecorder::Reg(0xC0), k.byte8);
    }
}

}  // namespace
}  // namespace fmtest
