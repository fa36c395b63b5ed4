// The stored tables against the rules they are made by, and the values that the
// intro's definition fixes (given sine entries, the first model points, the
// colours, the fixed lines of the advert text).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sphereintro/dots.h"
#include "sphereintro/screen_setup.h"
#include "sphereintro/sphere.h"
#include "sphereintro/text_pages.h"

namespace {

TEST(SineTable, EveryEntryIsTheRoundedSine) {
    for (int i = 0; i < SineTableSize; ++i) {
        double expected = std::round(16384.0 * std::sin(2.0 * M_PI * i / 1024.0));
        ASSERT_EQ(SineTable[i], expected) << "entry " << i;
    }
    const int16_t first[] = {0, 101, 201, 302, 402, 503, 603, 704};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(SineTable[i], first[i]);
    EXPECT_EQ(SineTable[256], 16384);
    EXPECT_EQ(SineTable[768], -16384);
    EXPECT_EQ(SineTable[1279], SineTable[255]);  // cos(1023) wraps onto the first quarter
}

TEST(RowTable, EntryIsTheRowsByteOffset) {
    for (int y = 0; y < RowTableSize; ++y) ASSERT_EQ(RowTable[y], 80 * y);
}

TEST(SphereModel, BeginsWithTheFourGivenPoints) {
    const SpherePoint given[] = {{-61, 16, -78}, {-51, 15, -85}, {23, -57, 79}, {-36, -4, 93}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SphereModel[i].x, given[i].x);
        EXPECT_EQ(SphereModel[i].y, given[i].y);
        EXPECT_EQ(SphereModel[i].z, given[i].z);
    }
}

TEST(SphereModel, PointsLieOnTheSphereAndSpreadOverBothHalves) {
    int upper = 0, lower = 0, polar = 0;
    for (const SpherePoint& p : SphereModel) {
        for (int c : {p.x, p.y, p.z}) ASSERT_TRUE(c >= -100 && c <= 100);
        double distance = std::sqrt(double(p.x * p.x + p.y * p.y + p.z * p.z));
        ASSERT_GE(distance, 99.2);
        ASSERT_LE(distance, 100.7);
        (p.z > 0 ? upper : lower) += 1;
        if (std::abs(p.z) > 70) ++polar;  // latitude above about 45 degrees
    }
    // Even latitudes crowd the poles: a quarter of the sphere's area, half the points.
    EXPECT_GT(upper, 90);
    EXPECT_GT(lower, 90);
    EXPECT_GT(polar, 90);
}

TEST(ColourTables, DacTableHoldsTheSixteenColours) {
    const uint8_t expected[48] = {15, 0,  0,  12, 0,  0,  48, 63, 63, 63, 57, 44, 40, 40, 20, 17,
                                  17, 36, 36, 36, 49, 63, 63, 63, 63, 63, 63, 42, 26, 26, 36, 36,
                                  49, 36, 17, 17, 48, 48, 52, 63, 21, 63, 63, 63, 21, 63, 63, 63};
    EXPECT_EQ(std::memcmp(DacTable, expected, 48), 0);
}

TEST(ColourTables, PaletteIsTheIdentityWithOverscanZero) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(PaletteTable[i], i);
    EXPECT_EQ(PaletteTable[16], 0);
}

TEST(SignOffLine, OneBracketedLineEndingInCrLfDollar) {
    std::string line = SignOffLine;
    ASSERT_GE(line.size(), 5u);
    EXPECT_EQ(line.front(), '[');
    EXPECT_EQ(line.substr(line.size() - 4), "]\r\n$");
    EXPECT_EQ(line.find('$'), line.size() - 1);
    EXPECT_NE(line.find("19"), std::string::npos);  // names the year
}

std::string TextLine(int line) { return std::string(&PageText[(line - 1) * 38], 38); }

TEST(PageText, FixedLinesStandAsTheyAre) {
    const std::string blank(38, ' ');
    const std::pair<int, std::string> fixed[] = {
        {1, "  THE PACKAGE CONTAINING THIS LITTLE  "},
        {2, "      ZUVUZAZA VISITED KELPHAVEN      "},
        {3, "          ON ITS WAY TO YOU           "},
        {4, blank},
        {5, "         SO CALL KELPHAVEN AT         "},
        {7, "     INTROS - DEMOS - ASM SOURCES     "},
        {8, "       OTHER SCENE RELATED STUFF      "},
        {9, "                -+-+-                 "},
        {10, "      KELPHAVEN IS DIST SITE FOR      "},
        {11, blank},
        {14, blank},
        {16, blank},
        {17, "  AND WE ARE STILL LOOKING FOR MORE   "},
        {18, blank},
        {19, "  GREETINGS GO OUT TO THE FOLLOWING:  "},
        {35, "     - YOU COULD PRESS ESC NOW! -     "},
        {36, "    OR WATCH THIS WHOLE SHIT AGAIN    "},
    };
    for (const auto& [line, text] : fixed) EXPECT_EQ(TextLine(line), text) << "line " << line;
    EXPECT_NE(TextLine(6).find(" FOR THE LATEST"), std::string::npos);
    EXPECT_NE(TextLine(15).find(" WHQ"), std::string::npos);
    EXPECT_EQ(TextLine(34).substr(0, 25), "  AND OFCOURSE THE WHOLE ");
    EXPECT_NE(TextLine(34).find("-CREW"), std::string::npos);
}

// Blanks before and after the text of a line differ by at most one.
bool Centred(const std::string& line) {
    size_t first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
    if (first == std::string::npos) return false;
    int before = static_cast<int>(first), after = static_cast<int>(line.size() - 1 - last);
    return std::abs(before - after) <= 1;
}

// The lines whose wording is ours keep the form the advert gives them: centred
// lines, two rows of three group names from column 4 on, and 33 greetings.
TEST(PageText, OpenLinesHaveTheirForm) {
    for (int line : {6, 15, 34}) EXPECT_TRUE(Centred(TextLine(line))) << "line " << line;
    for (int line : {12, 13}) {
        std::string text = TextLine(line);
        EXPECT_EQ(text.find_first_not_of(' '), 4u) << "line " << line;
        int names = 0;
        for (size_t at = 4; at < text.size(); ++at) names += text[at] != ' ' && text[at - 1] == ' ';
        EXPECT_EQ(names, 3) << "line " << line;
    }
    int greetings = 0;
    for (int line = 20; line <= 33; ++line) {
        std::string text = TextLine(line);
        EXPECT_TRUE(Centred(text)) << "line " << line;
        int on_line = 1;
        for (size_t at = text.find(" - "); at != std::string::npos; at = text.find(" - ", at + 3)) ++on_line;
        EXPECT_TRUE(on_line == 2 || on_line == 3) << "line " << line;
        greetings += on_line;
    }
    EXPECT_EQ(greetings, 33);
}

TEST(PageText, HoldsOnlyCodesUpTo90AndAWholeNumberOfPages) {
    EXPECT_EQ(PageTextLength, 1368);
    EXPECT_EQ(PageTextLength % 342, 0);
    for (int i = 0; i < PageTextLength; ++i) {
        ASSERT_GE(PageText[i], 0) << i;
        ASSERT_LE(PageText[i], 90) << i;
    }
}

}  // namespace
