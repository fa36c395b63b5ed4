// The glyph map and the writer and eraser steps on the modelled VGA: which cell
// each step touches, in which planes and pages, and how HoldCount and the cursors
// move through a page.
#include <gtest/gtest.h>

#include <vector>

#include "hw/model/vga/vga.h"
#include "hw/vga.h"
#include "sphereintro/loop_state.h"
#include "sphereintro/glyphs.h"
#include "sphereintro/text_pages.h"

namespace {

constexpr uint16_t SecondPage = 32000;

uint8_t PlaneByte(int plane, uint32_t offset) { return hw::model::TheVga().plane(plane)[offset]; }

// The 34 bytes of a cell in plane 3 of one page.
std::vector<uint8_t> Cell(uint16_t page, TextCursor at) {
    std::vector<uint8_t> bytes;
    for (int row = 0; row < 17; ++row) {
        uint32_t offset = page + at.line + at.column + row * 80;
        bytes.push_back(PlaneByte(3, offset));
        bytes.push_back(PlaneByte(3, offset + 1));
    }
    return bytes;
}

std::vector<uint8_t> Glyph(const uint8_t* source) {
    std::vector<uint8_t> bytes;
    for (int row = 0; row < 17; ++row) {
        bytes.push_back(source[row * 80]);
        bytes.push_back(source[row * 80 + 1]);
    }
    return bytes;
}

class TextPages : public ::testing::Test {
protected:
    void SetUp() override {
        hw::SetVideoMode(0x0E);
        // A strip in which every byte differs from its neighbours' and none is zero.
        for (int i = 0; i < FontStripSize; ++i) FontStrip[i] = static_cast<uint8_t>(i * 7 % 255 + 1);
        for (uint8_t& b : BlankGlyph) b = 0;
        BuildGlyphMap();
        TextIndex = 0;
        WriteCursor = {2, 7680};
        EraseCursor = {76, 23040};
        HoldCount = 0;
        Phase = Running;
    }
    void FillPlane3() {
        hw::SetWritePlanes(0x08);
        for (uint32_t at = 0; at < 64000; ++at) hw::WriteDisplay(static_cast<uint16_t>(at), 0xFF);
    }
};

TEST_F(TextPages, GlyphMapPointsLettersDigitsAndSignsIntoTheStrip) {
    for (int code = 0; code < GlyphMapSize; ++code) {
        const uint8_t* expected = BlankGlyph;
        if (code >= 'A' && code <= 'Z') expected = &FontStrip[2 * (code - 'A')];
        if (code >= '0' && code <= '9') expected = &FontStrip[52 + 2 * (code - '0')];
        if (code >= '+' && code <= '.') expected = &FontStrip[72 + 2 * (code - '+')];
        EXPECT_EQ(GlyphMap[code], expected) << "code " << code;
    }
    EXPECT_EQ(GlyphMap['/'], BlankGlyph);
    EXPECT_EQ(GlyphMap['@'], BlankGlyph);
    // The blank glyph lies right behind the strip: a copy from it stays in the work area.
    EXPECT_EQ(BlankGlyph, FontStrip + FontStripSize);
}

TEST_F(TextPages, WriteGlyphCopiesTheCellIntoPlaneThreeOfBothPages) {
    FillPlane3();
    hw::SetWritePlanes(0x07);
    hw::WriteDisplay(7680 + 2, 0x5A);  // planes 0 to 2 under the first cell
    TextIndex = 2;                     // the "T" of line 1
    WriteCursor = {4, 7680};
    WriteGlyph();
    std::vector<uint8_t> t = Glyph(&FontStrip[2 * ('T' - 'A')]);
    EXPECT_EQ(Cell(0, {4, 7680}), t);
    EXPECT_EQ(Cell(SecondPage, {4, 7680}), t);
    EXPECT_EQ(TextIndex, 3);
    EXPECT_EQ(WriteCursor.column, 6);
    EXPECT_EQ(hw::model::TheVga().map_mask(), 0x08);
    EXPECT_EQ(PlaneByte(0, 7682), 0x5A);
    EXPECT_EQ(PlaneByte(3, 7680 + 3), 0xFF);  // the neighbouring cell is untouched
    EXPECT_EQ(PlaneByte(3, 7680 + 6), 0xFF);
}

TEST_F(TextPages, CharactersWithoutAGlyphWriteAnEmptyCell) {
    const uint16_t colon = 18 * 38 + 35, bang = 34 * 38 + 30;
    ASSERT_EQ(PageText[colon], ':');
    ASSERT_EQ(PageText[bang], '!');
    for (uint16_t index : {colon, bang}) {
        FillPlane3();
        TextIndex = index;
        WriteCursor = {40, 9600};
        WriteGlyph();
        EXPECT_EQ(Cell(0, {40, 9600}), std::vector<uint8_t>(34, 0));
        EXPECT_EQ(Cell(SecondPage, {40, 9600}), std::vector<uint8_t>(34, 0));
    }
}

TEST_F(TextPages, WriterStepsColumnsThenLinesAndCompletesThePage) {
    std::vector<TextCursor> typed;
    for (int cell = 0; cell < 342; ++cell) {
        ASSERT_EQ(HoldCount, 0) << cell;
        typed.push_back(WriteCursor);
        WriteGlyph();
    }
    EXPECT_EQ(HoldCount, 700);
    EXPECT_EQ(TextIndex, 342);
    EXPECT_EQ(WriteCursor.column, 2);
    EXPECT_EQ(WriteCursor.line, 7680);
    EXPECT_EQ(EraseCursor.column, 76);
    EXPECT_EQ(EraseCursor.line, 23040);
    // 38 columns from byte 2 to 76 on nine lines from row 96 to row 288.
    EXPECT_EQ(typed[37].column, 76);
    EXPECT_EQ(typed[38].column, 2);
    EXPECT_EQ(typed[38].line, 7680 + 1920);
    EXPECT_EQ(typed[341].line, 23040);
    for (int cell = 0; cell < 342; ++cell) {
        const uint8_t code = static_cast<uint8_t>(PageText[cell]);
        ASSERT_EQ(Cell(0, typed[cell]), Glyph(GlyphMap[code])) << cell;
        ASSERT_EQ(Cell(SecondPage, typed[cell]), Glyph(GlyphMap[code])) << cell;
    }
}

TEST_F(TextPages, TextIndexWrapsAfterTheFourthPage) {
    TextIndex = 1367;
    WriteGlyph();
    EXPECT_EQ(TextIndex, 0);
}

TEST_F(TextPages, HoldingChangesNothingUntil342) {
    FillPlane3();
    for (uint16_t hold : {700, 500, 343}) {
        HoldCount = hold;
        EraseGlyph();
        EXPECT_EQ(HoldCount, hold);
        EXPECT_EQ(EraseCursor.column, 76);
        EXPECT_EQ(Cell(0, {76, 23040}), std::vector<uint8_t>(34, 0xFF));
    }
    hw::SetWritePlanes(0x07);
    hw::WriteDisplay(23040 + 76, 0x5A);  // planes 0 to 2 under the last cell
    HoldCount = 342;
    EraseGlyph();
    EXPECT_EQ(HoldCount, 342);  // the loop takes one off, not the eraser
    EXPECT_EQ(hw::model::TheVga().map_mask(), 0x08);
    for (int plane : {0, 1, 2}) EXPECT_EQ(PlaneByte(plane, 23040 + 76), 0x5A) << plane;
    EXPECT_EQ(Cell(0, {76, 23040}), std::vector<uint8_t>(34, 0));
    EXPECT_EQ(Cell(SecondPage, {76, 23040}), std::vector<uint8_t>(34, 0));
    EXPECT_EQ(Cell(0, {74, 23040}), std::vector<uint8_t>(34, 0xFF));
    EXPECT_EQ(EraseCursor.column, 74);
    EXPECT_EQ(Phase, Running);
}

TEST_F(TextPages, AnExitRequestCutsTheHoldAndErasesInTheSameCall) {
    FillPlane3();
    Phase = ExitRequested;
    HoldCount = 699;
    EraseGlyph();
    EXPECT_EQ(HoldCount, 342);
    EXPECT_EQ(Cell(0, {76, 23040}), std::vector<uint8_t>(34, 0));
    EXPECT_EQ(EraseCursor.column, 74);
    EXPECT_EQ(Phase, ExitRequested);  // the eraser never writes Phase
}

TEST_F(TextPages, EraserClearsTheCellsInTheReverseOrderOfTyping) {
    std::vector<TextCursor> typed;
    for (int cell = 0; cell < 342; ++cell) {
        typed.push_back(WriteCursor);
        WriteGlyph();
    }
    FillPlane3();
    for (int step = 0; step < 342; ++step) {
        HoldCount = static_cast<uint16_t>(342 - step);
        const TextCursor expected = typed[341 - step];
        ASSERT_EQ(EraseCursor.column, expected.column) << step;
        ASSERT_EQ(EraseCursor.line, expected.line) << step;
        EraseGlyph();
        ASSERT_EQ(Cell(0, expected), std::vector<uint8_t>(34, 0)) << step;
    }
    for (uint32_t at = 7680; at < 23040 + 17 * 80; ++at) {
        uint32_t column = at % 80, row_in_line = (at / 80 - 96) % 24;
        if (column < 2 || column >= 78 || row_in_line >= 17) continue;
        ASSERT_EQ(PlaneByte(3, at) | PlaneByte(3, at + SecondPage), 0) << at;
    }
    // It ends on column 76 of the line above the first.
    EXPECT_EQ(EraseCursor.column, 76);
    EXPECT_EQ(EraseCursor.line, 7680 - 1920);
}

}  // namespace
