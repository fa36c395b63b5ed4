#include "tools/fontpack/font_art.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace tools {
namespace {

// Cells keep their two rightmost columns clear: the gap between characters.
constexpr int InkColumns = 14;

int CellOf(char c) {
    const char* at = std::strchr(GlyphOrder, c);
    return (c != '\0' && at) ? static_cast<int>(at - GlyphOrder) : -1;
}

std::string At(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

}  // namespace

base::Result<FontStrip> ParseFontArt(const std::string& text) {
    FontStrip strip;
    strip.fill(0);
    std::array<bool, GlyphCount> seen{};
    std::istringstream in(text);
    std::string line;
    int line_number = 0;
    int cell = -1;        // the glyph being read
    int row = GlyphRows;  // its next row; GlyphRows when no glyph is open
    while (std::getline(in, line)) {
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            if (row < GlyphRows)
                return base::Failure(At(line_number, "glyph " + std::string(1, GlyphOrder[cell]) + " has only " +
                                                         std::to_string(row) + " rows"));
            if (line.size() != 3 || line[2] != ']' || CellOf(line[1]) < 0)
                return base::Failure(
                    At(line_number, "expected a glyph header like [A] for one of " + std::string(GlyphOrder)));
            cell = CellOf(line[1]);
            if (seen[cell]) return base::Failure(At(line_number, "glyph " + line.substr(1, 1) + " is drawn twice"));
            seen[cell] = true;
            row = 0;
            continue;
        }
        if (row >= GlyphRows) return base::Failure(At(line_number, "pixel row outside a glyph (a glyph has 17 rows)"));
        if (line.size() != GlyphColumns || line.find_first_not_of("#.") != std::string::npos)
            return base::Failure(At(line_number, "a pixel row is 16 characters of '#' (set) and '.' (clear)"));
        if (line.find('#', InkColumns) != std::string::npos)
            return base::Failure(At(line_number, "the two rightmost columns of a cell stay clear"));
        for (int x = 0; x < GlyphColumns; ++x) {
            if (line[x] == '#') strip[row * StripRowBytes + cell * 2 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        ++row;
    }
    if (row < GlyphRows)
        return base::Failure("at the end: glyph " + std::string(1, GlyphOrder[cell]) + " has only " +
                             std::to_string(row) + " rows");
    for (int k = 0; k < GlyphCount; ++k) {
        if (!seen[k]) return base::Failure("glyph " + std::string(1, GlyphOrder[k]) + " is missing");
    }
    return strip;
}

base::Result<FontStrip> ReadFontArt(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return base::Failure(path + ": cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    base::Result<FontStrip> strip = ParseFontArt(text.str());
    if (!strip) return base::Failure(path + ": " + strip.problem());
    return strip;
}

}  // namespace tools
