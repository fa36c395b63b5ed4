// A text screen as an ANSI art file, the form art viewers and BBS software show: the
// characters as their code page 437 bytes, colours as the SGR codes of DOS's ANSI.SYS
// (ESC[0m reset, 1 bright foreground, 5 blink, 30-37 and 40-47 the eight colours),
// 80 columns, and a SAUCE record at the end.
//
// Each row ends after its last cell that shows something, with CR LF; a row drawn to
// its 80th column ends there and the viewer wraps. The codes a viewer acts on instead
// of drawing (BEL, BS, TAB, LF, CR, EOF 1Ah, ESC) and the blank 00h are written as
// spaces: their glyphs cannot be stored in this form.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "output/sauce_record.h"

namespace output {

inline constexpr size_t TextScreenBytes = 80 * 25 * 2;

// The art alone: 4000 bytes of text memory (character, attribute; 160 bytes a row).
std::string AnsiArt(std::span<const uint8_t, TextScreenBytes> memory);

// The art, then the SAUCE trailer with `sauce`'s texts and the art's size.
std::string AnsiArtFile(std::span<const uint8_t, TextScreenBytes> memory, SauceFields sauce);

}  // namespace output
