// The glyph images: the unpacked font strip, the blank glyph right behind it, and
// the map from character code to the top-left byte of the glyph to copy.
#pragma once
#include <stdint.h>

constexpr int FontStripSize = 1360;  // 640 x 17 pixels, 80 bytes a row
constexpr int FontStripStride = 80;
constexpr int GlyphMapSize = 91;  // character codes 0..90

// One work area, so that a glyph copy from BlankGlyph with the strip's stride
// of 80 bytes stays inside it.
struct GlyphWorkArea {
    uint8_t FontStrip[FontStripSize];
    uint8_t BlankGlyph[FontStripSize];
};

extern GlyphWorkArea Glyphs;
extern uint8_t (&FontStrip)[FontStripSize];
extern uint8_t (&BlankGlyph)[FontStripSize];
extern const uint8_t* GlyphMap[GlyphMapSize];

// Fills GlyphMap in code order: letters, digits and "+,-." point into the strip,
// every other code at BlankGlyph.
void BuildGlyphMap();
