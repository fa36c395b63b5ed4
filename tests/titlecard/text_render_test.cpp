// The picture of the text screen: glyph pixels, the ninth column, and the colours.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <functional>
#include <vector>

#include "hw/model/vga/text_picture.h"
#include "hw/model/vga/vga_font.h"

namespace {

using Memory = std::array<uint8_t, 4000>;

struct Picture {
    std::vector<uint8_t> rgb =
        std::vector<uint8_t>(size_t(hw::model::TextPictureWidth) * hw::model::TextPictureHeight * 3);
    uint32_t At(int x, int y) const {
        const uint8_t* p = &rgb[(size_t(y) * hw::model::TextPictureWidth + x) * 3];
        return uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
    }
};

// A VGA as mode 03h leaves it: the DAC and palette registers the text colours come from.
const hw::model::Vga& TextModeVga() {
    static hw::model::Vga vga = [] {
        hw::model::Vga set;
        set.SetMode(hw::VideoModeText80x25);
        return set;
    }();
    return vga;
}

Picture Render(const Memory& memory) {
    Picture picture;
    hw::model::RenderTextScreen(TextModeVga(), memory, picture.rgb);
    return picture;
}

// The VGA's 16 text colours as every PC shows them.
constexpr uint32_t Standard[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

TEST(TextRender, ColoursAreTheStandardSixteen) {
    for (int i = 0; i < 16; ++i) {
        hw::model::Rgb8 c = hw::model::TextColour(TextModeVga(), i);
        EXPECT_EQ(uint32_t(c.red) << 16 | c.green << 8 | c.blue, Standard[i]) << "colour " << i;
    }
}

// Every code in every cell position: columns 0 to 7 are the glyph's bits, column 8
// repeats column 7 for the line-drawing codes C0h to DFh and is background otherwise.
TEST(TextRender, GlyphPixelsAndTheNinthColumnRule) {
    Memory memory{};
    for (int cell = 0; cell < 2000; ++cell) {
        memory[cell * 2] = uint8_t(cell);
        memory[cell * 2 + 1] = 0x1E;  // yellow on blue
    }
    Picture picture = Render(memory);
    for (int cell = 0; cell < 2000; ++cell) {
        int code = cell & 0xFF, x0 = cell % 80 * 9, y0 = cell / 80 * 16;
        bool line_drawing = code >= 0xC0 && code <= 0xDF;
        for (int y = 0; y < 16; ++y) {
            uint8_t bits = hw::model::VgaFont8x16[code][y];
            for (int x = 0; x < 9; ++x) {
                bool on = x < 8 ? (bits >> (7 - x)) & 1 : line_drawing && (bits & 1);
                ASSERT_EQ(picture.At(x0 + x, y0 + y), on ? Standard[0xE] : Standard[1])
                    << "code " << code << " x " << x << " y " << y;
            }
        }
    }
}

TEST(TextRender, AttributeNibblesPickColoursAndBit7IsNotIntensity) {
    Memory memory{};
    for (int attribute = 0; attribute < 256; ++attribute) {
        memory[attribute * 2] = 0xDB;  // full block: left 8 columns foreground
        memory[attribute * 2 + 1] = uint8_t(attribute);
        memory[(attribute + 256) * 2] = 0x20;  // space: all background
        memory[(attribute + 256) * 2 + 1] = uint8_t(attribute);
    }
    Picture picture = Render(memory);
    for (int attribute = 0; attribute < 256; ++attribute) {
        int block = attribute, space = attribute + 256;
        EXPECT_EQ(picture.At(block % 80 * 9 + 3, block / 80 * 16 + 8), Standard[attribute & 0x0F]) << attribute;
        EXPECT_EQ(picture.At(space % 80 * 9 + 3, space / 80 * 16 + 8), Standard[(attribute >> 4) & 0x07]) << attribute;
    }
}

TEST(VgaFont, HoldsTheCodePageGlyphs) {
    auto blank = [](int code) {
        for (uint8_t row : hw::model::VgaFont8x16[code])
            if (row) return false;
        return true;
    };
    EXPECT_TRUE(blank(0x00));
    EXPECT_TRUE(blank(0x20));
    EXPECT_TRUE(blank(0xFF));
    for (int code = 0x01; code < 0xFF; ++code)
        if (code != 0x20) {
            EXPECT_FALSE(blank(code)) << "code " << code;
        }
    for (uint8_t row : hw::model::VgaFont8x16[0xDB]) EXPECT_EQ(row, 0xFF);  // full block
    EXPECT_EQ(hw::model::VgaFont8x16[0xC4][7], 0xFF);                       // horizontal line through the middle
}

// The line and block characters the card is drawn with, and their neighbours, by the
// shapes code page 437 gives them: a code looked up under the wrong Unicode name
// would show another shape. Bit 7 is the cell's left edge, bit 0 its right edge.
TEST(VgaFont, LineAndBlockCodesHaveTheirShapes) {
    using Rows = const uint8_t(&)[16];
    auto count = [](Rows rows, const std::function<bool(uint8_t)>& which) {
        int n = 0;
        for (uint8_t row : rows) n += which(row);
        return n;
    };
    auto vertical = [](uint8_t row) { return row != 0 && row != 0xFF && (row & 0x81) == 0; };
    auto full = [](uint8_t row) { return row == 0xFF; };
    auto blank = [](uint8_t row) { return row == 0; };
    auto same_rows = [](Rows rows) {
        for (uint8_t row : rows)
            if (row != rows[0]) return false;
        return true;
    };
    struct Case {
        int code;
        const char* shape;
        std::function<bool(Rows)> holds;
    } cases[] = {
        {0xB3, "single vertical", [&](Rows r) { return same_rows(r) && vertical(r[0]) && std::popcount(r[0]) == 2; }},
        {0xBA, "double vertical", [&](Rows r) { return same_rows(r) && vertical(r[0]) && std::popcount(r[0]) == 4; }},
        {0xC4, "single horizontal", [&](Rows r) { return count(r, full) == 1 && count(r, blank) == 15; }},
        {0xCD, "double horizontal", [&](Rows r) { return count(r, full) == 2 && count(r, blank) == 14; }},
        {0xB5, "vertical, double line to the left",
         [&](Rows r) {
             return vertical(r[0]) && r[15] == r[0] && count(r, [](uint8_t x) { return (x & 0x80) != 0; }) == 2 &&
                    count(r, [](uint8_t x) { return (x & 0x01) != 0; }) == 0;
         }},
        {0xC6, "vertical, double line to the right",
         [&](Rows r) {
             return vertical(r[0]) && r[15] == r[0] && count(r, [](uint8_t x) { return (x & 0x01) != 0; }) == 2 &&
                    count(r, [](uint8_t x) { return (x & 0x80) != 0; }) == 0;
         }},
        {0xDC, "lower half block", [&](Rows r) { return blank(r[0]) && full(r[15]); }},
        {0xDF, "upper half block", [&](Rows r) { return full(r[0]) && blank(r[15]); }},
        {0xDD, "left half block", [&](Rows r) { return same_rows(r) && r[0] == 0xF0; }},
        {0xDE, "right half block", [&](Rows r) { return same_rows(r) && r[0] == 0x0F; }},
        {0xFA, "small centred dot",
         [&](Rows r) { return count(r, blank) >= 14 && count(r, [](uint8_t x) { return x == 0x18; }) >= 1; }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.holds(hw::model::VgaFont8x16[c.code])) << std::hex << c.code << " " << c.shape;
}

}  // namespace
