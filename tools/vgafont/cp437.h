// Code page 437, the character set of the VGA's text-mode font, as Unicode.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vgafont {

// For each code 00h to FFh, the Unicode characters that show its glyph, the usual one
// first and look-alikes after it (fonts name some glyphs by either). Codes 00h and FFh
// are blank in the VGA's font and have an empty list.
const std::array<std::vector<char32_t>, 256>& Cp437ToUnicode();

}  // namespace vgafont
