// A text cell's attribute as terminals and ANSI art speak of it. The attribute byte:
//   B7 x------- blink (after mode 03h; not background intensity)
//   B4-B6 -xxx---- background colour 0-7
//   B0-B3 ----xxxx foreground colour 0-15 (bit 3 bright)
// VGA colour numbers are sums of blue 1, green 2, red 4; ANSI numbers its eight colours
// black, red, green, yellow, blue, magenta, cyan, white.
#pragma once

#include <cstdint>

namespace hw::model {

inline int ForegroundOf(uint8_t attribute) { return attribute & 0x0F; }
inline int BackgroundOf(uint8_t attribute) { return (attribute >> 4) & 0x07; }
inline bool BlinkOf(uint8_t attribute) { return (attribute & 0x80) != 0; }

// The ANSI number (0-7) of VGA colour `vga` (0-7).
inline int AnsiColourOf(int vga) {
    constexpr int Ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return Ansi[vga & 7];
}

// Codes 00h, 20h and FFh draw no foreground pixels: only the background shows.
inline bool BlankGlyph(uint8_t character) { return character == 0x00 || character == 0x20 || character == 0xFF; }

}  // namespace hw::model
