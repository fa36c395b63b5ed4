// The stored screens against the card's layout: the heading, the four framed lines,
// the blank rest, and the highlight's attributes in each of the six screens.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "titlecard/frame_set.h"

namespace {

constexpr int Columns = 80;

uint8_t Char(int frame, int row, int column) { return FrameSet[frame][(row * Columns + column) * 2]; }
uint8_t Attr(int frame, int row, int column) { return FrameSet[frame][(row * Columns + column) * 2 + 1]; }

std::string Text(int frame, int row, int first, int last) {
    std::string text;
    for (int column = first; column <= last; ++column) text += char(Char(frame, row, column));
    return text;
}

struct Ornament {
    int column;
    uint8_t character;
    uint8_t attribute;
};
constexpr Ornament Ornaments[] = {
    {20, 0xFA, 0x08}, {21, 0xC4, 0x03}, {22, 0xC4, 0x0B}, {23, 0xCD, 0x0B}, {24, 0xCD, 0x0F},
    {25, 0xB5, 0x0F}, {26, 0x20, 0x0F}, {45, 0xC6, 0x0F}, {46, 0xCD, 0x0F}, {47, 0xCD, 0x0B},
    {48, 0xC4, 0x0B}, {49, 0xC4, 0x03}, {50, 0xFA, 0x08},
};

constexpr uint8_t Sweep[6][8] = {
    {0x0F, 0x07, 0x07, 0x08, 0x08, 0x08, 0x08, 0x08}, {0x07, 0x0F, 0x07, 0x07, 0x08, 0x08, 0x08, 0x08},
    {0x07, 0x07, 0x0F, 0x07, 0x07, 0x08, 0x08, 0x08}, {0x08, 0x07, 0x07, 0x0F, 0x07, 0x07, 0x08, 0x08},
    {0x08, 0x08, 0x07, 0x07, 0x0F, 0x07, 0x07, 0x07}, {0x08, 0x08, 0x08, 0x07, 0x07, 0x0F, 0x07, 0x07},
};

bool Named(int row, int column) {
    if (row == 1) return column >= 25 && column <= 45;
    return row >= 3 && row <= 6 && column >= 20 && column <= 50;
}

TEST(FrameSet, TheSixScreensDifferOnlyInTheHighlightWindow) {
    for (int frame = 1; frame < 6; ++frame)
        for (int offset = 0; offset < FrameBytes; ++offset) {
            int row = offset / 160, column = offset % 160 / 2;
            bool window_attribute = row == 3 && column >= 31 && column <= 38 && offset % 2 == 1;
            if (!window_attribute) {
                ASSERT_EQ(FrameSet[frame][offset], FrameSet[0][offset]) << "offset " << offset;
            }
        }
}

TEST(FrameSet, EveryCellOutsideTheCardIsAWhiteSpace) {
    for (int frame = 0; frame < 6; ++frame)
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < Columns; ++column)
                if (!Named(row, column)) {
                    ASSERT_EQ(Char(frame, row, column), 0x20) << row << "," << column;
                    ASSERT_EQ(Attr(frame, row, column), 0x0F) << row << "," << column;
                }
}

TEST(FrameSet, HeadingHasDarkRedInitialsOnLightRed) {
    EXPECT_EQ(Text(0, 1, 25, 45), "Another Download From");
    for (int column = 25; column <= 45; ++column) {
        bool initial = column == 25 || column == 33 || column == 42;
        EXPECT_EQ(Attr(0, 1, column), initial ? 0x04 : 0x0C) << "column " << column;
    }
}

TEST(FrameSet, FramedLinesHaveTheirOrnamentsAndColours) {
    for (int row = 3; row <= 6; ++row) {
        for (const Ornament& o : Ornaments) {
            EXPECT_EQ(Char(0, row, o.column), o.character) << row << "," << o.column;
            EXPECT_EQ(Attr(0, row, o.column), o.attribute) << row << "," << o.column;
        }
        EXPECT_EQ(Char(0, row, 44), 0x20);
        EXPECT_EQ(Attr(0, row, 44), row == 3 ? 0x0F : 0x03);
        if (row == 3) continue;
        for (int column = 27; column <= 43; ++column) EXPECT_EQ(Attr(0, row, column), 0x03) << row << "," << column;
    }
    for (int column : {27, 28, 29, 30, 39, 40, 41, 42, 43}) EXPECT_EQ(Attr(0, 3, column), 0x0F) << column;
}

TEST(FrameSet, FieldsCarryTheirLabelsAndFit) {
    EXPECT_EQ(Text(0, 5, 27, 34), "Sysop : ");
    EXPECT_EQ(Text(0, 6, 27, 36), "Coded by: ");
    // The highlight window covers the name's second word and the space behind it.
    EXPECT_EQ(Char(0, 3, 30), ' ');
    for (int column = 31; column <= 37; ++column) EXPECT_TRUE(std::isalpha(Char(0, 3, column))) << column;
    EXPECT_EQ(Char(0, 3, 38), ' ');
    for (int row = 3; row <= 6; ++row)
        for (int column = 27; column <= 43; ++column) EXPECT_TRUE(std::isprint(Char(0, row, column)));
}

TEST(FrameSet, HighlightSweepsRightOneColumnAScreen) {
    for (int frame = 0; frame < 6; ++frame)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Attr(frame, 3, 31 + i), Sweep[frame][i]) << "screen " << frame << ", column " << 31 + i;
}

}  // namespace
