// Code page 437, the character set of the VGA's text-mode font, as the Unicode
// characters that show the same glyphs: smileys and card suits for the control
// codes, accented letters, box drawing, shades and blocks, Greek and mathematics.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace front {

// For each code 00h to FFh, the usual Unicode character of its glyph. Codes 00h and
// FFh are blank in the VGA's font: a space and a no-break space.
const std::array<char32_t, 256>& Cp437Unicode();

// The same characters encoded as UTF-8, one to three bytes each.
std::string_view Cp437Utf8(uint8_t code);

}  // namespace front
