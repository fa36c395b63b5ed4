// The stored font block: its opening codes, the strip it unpacks into, and the
// glyphs whose pixels are fixed.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "code_stream.h"
#include "guarded_unpack.h"
#include "sphereintro/packed_font.h"
#include "sphereintro/unpack_work.h"
#include "tools/fontpack/font_art.h"
#include "tools/fontpack/lzw_packer.h"

namespace {

tools::FontStrip StripFromArt() {
    base::Result<tools::FontStrip> strip = tools::ReadFontArt(FONT_ART_PATH);
    EXPECT_TRUE(strip) << strip.problem();
    return strip ? *strip : tools::FontStrip{};
}

std::vector<uint8_t> StoredBlock() { return {PackedBlock, PackedBlock + PackedBlockSize}; }

// Rows of the glyph in cell k, leftmost pixel in the top bit.
std::vector<uint16_t> GlyphRowsOf(const std::vector<uint8_t>& strip, int cell) {
    std::vector<uint16_t> rows;
    for (int y = 0; y < tools::GlyphRows; ++y) {
        rows.push_back(static_cast<uint16_t>(strip[y * 80 + cell * 2] << 8 | strip[y * 80 + cell * 2 + 1]));
    }
    return rows;
}

TEST(StoredFont, BlockOpensWithTheLengthAndTheFirstCodes) {
    const uint8_t opening[] = {0x50, 0x05, 0x3F, 0xBE, 0x1F, 0xEF, 0x88, 0x04, 0x0A, 0x01, 0x06};
    ASSERT_GE(PackedBlockSize, sizeof opening);
    EXPECT_EQ(0, std::memcmp(PackedBlock, opening, sizeof opening));
    // The first nine codes, all at 9 bits.
    EXPECT_EQ(ReadCodes(PackedBlock, 9, 9), (std::vector<uint32_t>{127, 248, 255, 248, 256, 258, 256, 262, 248}));
}

TEST(StoredFont, FirstStepsAssignAndWriteAsTheOpeningCodesSay) {
    // Cut the declared length to the first eight strings: the eighth ends exactly
    // at it, so the run ends there with the ninth code read and not written.
    std::vector<uint8_t> block = StoredBlock();
    block[0] = 13;
    block[1] = 0;
    GuardedOutput out = UnpackGuarded(block, 13);
    EXPECT_TRUE(out.GuardsIntact());
    EXPECT_EQ(out.Output(),
              (std::vector<uint8_t>{0x7F, 0xF8, 0xFF, 0xF8, 0x7F, 0xF8, 0xFF, 0xF8, 0x7F, 0xF8, 0x7F, 0xF8, 0x7F}));

    const UnpackWork& w = UnpackWorkArea;
    const uint16_t entries[][2] = {{127, 0xF8}, {248, 0xFF}, {255, 0xF8}, {248, 0x7F},
                                   {256, 0xFF}, {258, 0x7F}, {256, 0x7F}, {262, 0xF8}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(256 + i);
        EXPECT_EQ(uint16_t{w.Dictionary[256 + i].prefix}, entries[i][0]);
        EXPECT_EQ(w.Dictionary[256 + i].suffix, entries[i][1]);
    }
    EXPECT_EQ(w.LastEntry, 263);
    EXPECT_EQ(w.CurrentCode, 248);
    EXPECT_EQ(w.WrittenCount, 13);
}

TEST(StoredFont, UnpacksIntoExactlyTheStripOfTheFontArt) {
    const tools::FontStrip strip = StripFromArt();
    GuardedOutput out(tools::StripBytes);
    UnpackBlock(PackedBlock, PackedBlockSize, out.output(), tools::StripBytes);
    EXPECT_TRUE(out.GuardsIntact());
    EXPECT_EQ(out.Output(), std::vector<uint8_t>(strip.begin(), strip.end()));

    const uint8_t first_row[] = {0x7F, 0xF8, 0xFF, 0xF8, 0x7F, 0xF8, 0xFF, 0xF8, 0x7F, 0xF8, 0x7F, 0xF8, 0x7F};
    EXPECT_EQ(0, std::memcmp(out.output(), first_row, sizeof first_row));

    // The run ends on the block's last byte, with only the fill bits left over.
    base::Result<tools::PackedBlockData> pack = tools::PackBlock(strip);
    ASSERT_TRUE(pack) << pack.problem();
    const tools::PackedBlockData& packed = *pack;
    const UnpackWork& w = UnpackWorkArea;
    EXPECT_EQ(w.InputPosition, PackedBlock + PackedBlockSize);
    EXPECT_EQ(w.BitsLeft, packed.figures.fill_bits);
    EXPECT_EQ(w.BitBuffer, 0);
    EXPECT_EQ(w.LastEntry, packed.figures.last_entry);
    EXPECT_EQ(w.CurrentCode, packed.figures.last_code);
    EXPECT_EQ(w.WrittenCount, tools::StripBytes);
}

TEST(StoredFont, PackerMakesTheStoredBlockFromTheArt) {
    base::Result<tools::PackedBlockData> pack = tools::PackBlock(StripFromArt());
    ASSERT_TRUE(pack) << pack.problem();
    const tools::PackedBlockData& packed = *pack;
    EXPECT_EQ(packed.bytes, StoredBlock());
    EXPECT_EQ(packed.figures.escapes, 1);
    EXPECT_EQ(packed.figures.passed_over, std::vector<int>{511});
}

// The README states the block's figures: they are the stored block's.
TEST(StoredFont, TheReadmeStatesTheBlocksFigures) {
    std::ifstream file(README_PATH);
    const std::string readme((std::istreambuf_iterator<char>(file)), {});
    std::string text = std::regex_replace(readme, std::regex("\\s+"), " ");
    static const std::regex stated(
        R"(its packed block has figures of its own: (\d+) bytes, (\d+) codes \((\d+) at 9 bits, one of them the escape )"
        R"(to 10 bits, and (\d+) at 10\), the largest code (\d+), the longest string (\d+) bytes)");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, stated)) << "the README no longer states the font block's figures";
    base::Result<tools::PackedBlockData> pack = tools::PackBlock(StripFromArt());
    ASSERT_TRUE(pack) << pack.problem();
    ASSERT_EQ(pack->bytes, StoredBlock());
    const tools::PackFigures& figures = pack->figures;
    EXPECT_EQ(std::stoi(match[1]), int(PackedBlockSize));
    EXPECT_EQ(std::stoi(match[2]), figures.codes);
    EXPECT_EQ(std::stoi(match[3]), figures.codes_at_width[9]);
    EXPECT_EQ(figures.escapes, 1);
    EXPECT_EQ(std::stoi(match[4]), figures.codes_at_width[10]);
    EXPECT_EQ(std::stoi(match[5]), figures.largest_code);
    EXPECT_EQ(std::stoi(match[6]), figures.longest_string);
}

TEST(StoredFont, GlyphsWithFixedPixels) {
    const tools::FontStrip strip = StripFromArt();
    const std::vector<uint8_t> bytes(strip.begin(), strip.end());
    std::vector<uint16_t> a = {0x7FF8, 0xF87C, 0xF87C, 0xF87C, 0xFFFC};
    a.resize(tools::GlyphRows, 0xF87C);
    EXPECT_EQ(GlyphRowsOf(bytes, 0), a);

    std::vector<uint16_t> dot(tools::GlyphRows - 5, 0);
    dot.resize(tools::GlyphRows, 0xF000);
    EXPECT_EQ(GlyphRowsOf(bytes, 39), dot);

    // Every glyph keeps the two rightmost columns of its cell clear.
    for (int cell = 0; cell < tools::GlyphCount; ++cell) {
        for (uint16_t row : GlyphRowsOf(bytes, cell)) EXPECT_EQ(row & 0x0003, 0) << "cell " << cell;
    }
}

}  // namespace
