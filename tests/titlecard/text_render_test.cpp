// The picture of the text screen: glyph pixels, the ninth column, and the colours.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "hw/host/present/text_render.h"
#include "hw/host/present/vga_font.h"

namespace {

using Memory = std::array<uint8_t, 4000>;

struct Picture {
    std::vector<uint8_t> rgb = std::vector<uint8_t>(size_t(host::TextPictureWidth) * host::TextPictureHeight * 3);
    uint32_t At(int x, int y) const {
        const uint8_t* p = &rgb[(size_t(y) * host::TextPictureWidth + x) * 3];
        return uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
    }
};

Picture Render(const Memory& memory) {
    Picture picture;
    host::RenderTextScreen(memory, picture.rgb);
    return picture;
}

// The VGA's 16 text colours as every PC shows them.
constexpr uint32_t Standard[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

TEST(TextRender, ColoursAreTheStandardSixteen) {
    for (int i = 0; i < 16; ++i) {
        host::Rgb8 c = host::TextColour(i);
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
            uint8_t bits = host::VgaFont8x16[code][y];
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
        for (uint8_t row : host::VgaFont8x16[code])
            if (row) return false;
        return true;
    };
    EXPECT_TRUE(blank(0x00));
    EXPECT_TRUE(blank(0x20));
    EXPECT_TRUE(blank(0xFF));
    for (int code = 0x01; code < 0xFF; ++code)
        if (code != 0x20) EXPECT_FALSE(blank(code)) << "code " << code;
    for (uint8_t row : host::VgaFont8x16[0xDB]) EXPECT_EQ(row, 0xFF);  // full block
    EXPECT_EQ(host::VgaFont8x16[0xC4][7], 0xFF);                    // horizontal line through the middle
}

}  // namespace
