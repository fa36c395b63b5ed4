// A PC Screen Font (PSF 1 or 2, optionally gzip-compressed) with its Unicode table.
#pragma once

#include "base/status.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tools::vgafont {

struct PsfFont {
    int width = 0;
    int height = 0;
    int bytes_per_glyph = 0;
    std::vector<uint8_t> glyphs;       // glyph g at g * bytes_per_glyph, rows top first, MSB left
    std::map<char32_t, int> glyph_of;  // the glyph that shows a Unicode character
};

// A failure when the file cannot be read or is no PSF with a Unicode table.
base::Result<PsfFont> ReadPsfFont(const std::string& path);

}  // namespace tools::vgafont
