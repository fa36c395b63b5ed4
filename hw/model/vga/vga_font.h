// The VGA's 8x16 text font in code page 437 order: 16 rows a glyph, top first, the
// leftmost pixel in bit 7. Built from the system's console fonts when the program is built.
#pragma once

#include <cstdint>

namespace hw::model {

extern const uint8_t VgaFont8x16[256][16];

}  // namespace hw::model
