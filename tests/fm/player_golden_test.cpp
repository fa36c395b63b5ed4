// The register log of the first six ticks of a small song, worked out by hand
// from the module's bytes (the writes of the start are checked elsewhere).
#include "tests/fm/player_fixture.h"

namespace fmtest {
namespace {

TEST_F(PlayerTest, FirstTicksOfASmallSongGiveTheExpectedRegisterLog) {
    ModuleBuilder b;
    Instrument ins0{};
    ins0[11] = 0x10;  // fine tune 1
    Instrument ins1{};
    ins1[8] = 0x01;  // both operators sound
    Instrument ins2 = {0x11, 0x22, 0x7F, 0x05, 0xF1, 0xF2, 0x13, 0x24, 0x00, 0x01, 0x03, 0x00};
    b.SetInstrument(0, ins0).SetInstrument(1, ins1).SetInstrument(2, ins2);
    b.SetCell(0, 0, 0, 0x26, 0x00).SetCell(0, 0, 1, 0x2B, 0xC8);
    b.SetCell(0, 1, 0, 0x00, 0x12).SetCell(0, 1, 1, 0x7F, 0x00);
    b.SetCell(0, 2, 0, 0x01, 0x00).SetCell(0, 2, 1, 0x80, 0x02);
    Start(b);
    OplRecorder::ClearLog();
    OplRecorder::Tick(6);

    // Tick 1, row 0. Channel 0, note 26h: block (26h-2)/12 = 3, F-number 363
    // (16Bh); channel 1, note 2Bh: block 3, F-number 485 (1E5h). Both are cut at
    // once (B0h/B1h := 00h, nothing sounded yet); C8h sets channel 1's carrier
    // (44h) and, instrument 1 being additive, its modulator (41h) to 20h. At the
    // end both are keyed: A0h := 6Bh + fine tune 1, B0h := 20h | 3<<2 | 1 = 2Dh.
    // Tick 3, row 1. 12h raises channel 0's low byte by 3: 6Eh + 1 = 6Fh, written
    // at once with the key on; 7Fh on channel 1 keys off at the end, block and
    // F-number kept: 0Dh.
    // Tick 5, row 2. 01h: channel 0's frequency registers to 0. 80h 02h loads
    // instrument 2 into channel 1: key-scale level 1 in byte 2 becomes 3 (7Fh ->
    // FFh); byte 3 goes as stored, the connection bit being clear.
    // Ticks 2, 4 and 6 fall between rows (speed 2) and write nothing.
    const char* expected =
        "1 B0 00\n1 B1 00\n1 44 20\n1 41 20\n1 A0 6C\n1 B0 2D\n1 A1 E5\n1 B1 2D\n"
        "3 A0 6F\n3 B0 2D\n3 B1 0D\n"
        "5 A0 00\n5 B0 00\n"
        "5 24 11\n5 21 22\n5 44 FF\n5 41 05\n5 64 F1\n5 61 F2\n5 84 13\n5 81 24\n5 C1 00\n"
        "5 E4 01\n5 E1 03\n";
    EXPECT_EQ(OplRecorder::Text(), expected);
}

}  // namespace
}  // namespace fmtest
