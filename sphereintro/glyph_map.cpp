// The glyph work area and the map from character code to glyph.
#include "sphereintro/glyphs.h"

GlyphWorkArea Glyphs;
uint8_t (&FontStrip)[FontStripSize] = Glyphs.FontStrip;
uint8_t (&BlankGlyph)[FontStripSize] = Glyphs.BlankGlyph;
const uint8_t* GlyphMap[GlyphMapSize];

namespace {

constexpr int GlyphBytes = 2;  // a cell is 16 pixels wide
constexpr int FirstDigitCell = 26;
constexpr int FirstSignCell = 36;  // "+", ",", "-", "."

const uint8_t* Cell(int cell) { return &FontStrip[cell * GlyphBytes]; }

}  // namespace

void BuildGlyphMap() {
    for (int code = 0; code < GlyphMapSize; ++code) {
        if (code >= 'A' && code <= 'Z')
            GlyphMap[code] = Cell(code - 'A');
        else if (code >= '0' && code <= '9')
            GlyphMap[code] = Cell(FirstDigitCell + code - '0');
        else if (code >= '+' && code <= '.')
            GlyphMap[code] = Cell(FirstSignCell + code - '+');
        else
            GlyphMap[code] = BlankGlyph;
    }
}
