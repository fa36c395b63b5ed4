// The font as text art: 40 glyph cells of 16 x 17 pixels, read into the
// one-bit FontStrip image (640 x 17, 80 bytes a row, leftmost pixel in the top bit).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include "base/status.h"

namespace tools {

constexpr int GlyphColumns = 16;
constexpr int GlyphRows = 17;
constexpr int GlyphCount = 40;
constexpr int StripRowBytes = GlyphCount * 2;
constexpr int StripBytes = StripRowBytes * GlyphRows;
// The cells in strip order: cell k is GlyphOrder[k].
inline constexpr char GlyphOrder[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+,-.";

using FontStrip = std::array<uint8_t, StripBytes>;

// Parses font art text; a failure says "line N: what is wrong".
base::Result<FontStrip> ParseFontArt(const std::string& text);

// Reads and parses a font art file; a failure names the file.
base::Result<FontStrip> ReadFontArt(const std::string& path);

}  // namespace tools
