// The machine state a dump of a display frame holds, per screen:
// - planar graphics: the four planes (65536 bytes each, plane 0 first), DAC entries
//   0 to 15 (red, green, blue, 6-bit: 48 bytes), the latched display start address
//   (2 bytes, little-endian): 262194 bytes;
// - the text screen: text memory (4000 bytes), then the cursor shape, little-endian:
//   4002 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "hw/model/vga/text_screen.h"
#include "hw/model/vga/vga.h"

namespace hw::model {

inline constexpr size_t GraphicsDumpBytes = Vga::PlaneCount * Vga::PlaneBytes + 16 * 3 + 2;
inline constexpr size_t TextDumpBytes = TextScreen::Bytes + 2;

std::vector<uint8_t> GraphicsDump(const Vga& vga);
std::vector<uint8_t> TextDump(const TextScreen& screen);

}  // namespace hw::model
