// The picture a VGA monitor shows of the planar graphics: 640x400 pixels from the
// latched start address, each pixel's four plane bits through the palette
// registers to a DAC entry, its 6-bit levels scaled to 8 bits.
#pragma once

#include <cstdint>
#include <span>

#include "hw/model/vga/vga.h"

namespace hw::model {

inline constexpr int GraphicsPictureWidth = 640;
inline constexpr int GraphicsPictureHeight = 400;
inline constexpr size_t GraphicsPictureBytes = size_t(GraphicsPictureWidth) * GraphicsPictureHeight * 3;

// Fills `rgb` (GraphicsPictureBytes: rows top to bottom, red, green, blue).
void RenderGraphicsPicture(const Vga& vga, std::span<uint8_t> rgb);

// Draws only lines `first_line` to `last_line` (inclusive) of that picture into `rgb`.
void RenderGraphicsPictureLines(const Vga& vga, int first_line, int last_line, std::span<uint8_t> rgb);

// The same picture as the display's own colour indices, for a 4-bit palette image:
// `packed` two pixels a byte, the left one in the high nibble, GraphicsPictureWidth / 2
// bytes a row, rows top to bottom; `palette_rgb` the 8-bit red, green and blue each
// of the 16 indices shows. Index i of the picture is the RGB picture's colour of i.
inline constexpr size_t GraphicsIndexBytes = size_t(GraphicsPictureWidth) / 2 * GraphicsPictureHeight;
inline constexpr size_t GraphicsPaletteBytes = 16 * 3;
void RenderGraphicsIndices(const Vga& vga, std::span<uint8_t> packed, std::span<uint8_t> palette_rgb);

}  // namespace hw::model
