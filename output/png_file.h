// PNG pictures of the modelled display, written whole or not at all. The display
// shows at most 16 colours at a time: such a picture is stored as 4-bit palette
// indices, a sixth of its RGB bytes, and deflates in a fraction of the time.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/status.h"

namespace output {

// Colours a palette picture holds at most: the display's 16.
inline constexpr int PalettePngEntries = 16;

// Writes `rgb` (width * height * 3 bytes, rows top to bottom, red first) as a PNG
// file at `path`: with a palette if it has at most 16 colours, else as 8-bit RGB.
// A failure leaves no file.
base::Status WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgb);

// Writes a 4-bit palette PNG of `packed` (two pixels a byte, the left one in the
// high nibble, each row starting a byte) with `palette_rgb` (red, green, blue of
// up to PalettePngEntries) as its palette.
base::Status WritePalettePng(const std::string& path, int width, int height, std::span<const uint8_t> packed,
                             std::span<const uint8_t> palette_rgb);

}  // namespace output
