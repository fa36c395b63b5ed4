// The font art reader: the cells land where the strip puts them, and bad art
// is refused with the line that is wrong.
#include <gtest/gtest.h>

#include <string>

#include "tools/fontpack/font_art.h"

namespace {

const std::string Blank = "................\n";

// A complete art text with every glyph empty but the given rows of `glyph`.
std::string Art(char glyph = 0, const std::string& rows = "") {
    std::string text = "; test art\n";
    for (const char* c = tools::GlyphOrder; *c; ++c) {
        text += std::string("[") + *c + "]\n";
        if (*c == glyph) {
            text += rows;
        } else {
            for (int y = 0; y < tools::GlyphRows; ++y) text += Blank;
        }
    }
    return text;
}

std::string Rows(const std::string& first, int blank_after) {
    std::string rows = first;
    for (int y = 0; y < blank_after; ++y) rows += Blank;
    return rows;
}

TEST(FontArt, CellsLandAtTheirStripBytes) {
    // "Z" is cell 25: bytes 50 and 51 of each row.
    base::Result<tools::FontStrip> parsed =
        tools::ParseFontArt(Art('Z', Rows("#............#..\n", 15) + "........#.......\n"));
    ASSERT_TRUE(parsed) << parsed.problem();
    const tools::FontStrip& strip = *parsed;
    EXPECT_EQ(strip[50], 0x80);
    EXPECT_EQ(strip[51], 0x04);
    EXPECT_EQ(strip[16 * 80 + 51], 0x80);
    int set = 0;
    for (uint8_t b : strip) set += __builtin_popcount(b);
    EXPECT_EQ(set, 3);
}

TEST(FontArt, BadArtNamesTheLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    std::string duplicate = Art();
    duplicate += "[A]\n";
    const Case cases[] = {
        {"ink in the gap columns", Art('B', Rows("..............#.\n", 16)), "line 21: the two rightmost"},
        {"short row", Art('A', Rows("#####\n", 16)), "line 3: a pixel row is 16"},
        {"other characters", Art('A', Rows("XXXXXXXXXXXXXXXX\n", 16)), "line 3: a pixel row is 16"},
        {"too few rows", Art('A', Rows("", 16)), "line 19: glyph A has only 16 rows"},
        {"too many rows", Art('.', Rows("", 18)), "pixel row outside a glyph"},
        {"unknown glyph", "[a]\n", "line 1: expected a glyph header"},
        {"drawn twice", duplicate, "glyph A is drawn twice"},
        {"missing glyph", "[A]\n" + Rows("", 17), "glyph B is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base::Result<tools::FontStrip> parsed = tools::ParseFontArt(c.text);
        EXPECT_FALSE(parsed);
        EXPECT_NE(parsed.problem().find(c.error), std::string::npos) << parsed.problem();
    }
}

}  // namespace
