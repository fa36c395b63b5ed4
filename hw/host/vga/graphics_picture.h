// The picture a VGA monitor shows of the planar graphics: 640x400 pixels from the
// latched start address, each pixel's four plane bits through the palette
// registers to a DAC entry, its 6-bit levels scaled to 8 bits.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "hw/host/vga/vga.h"

namespace host {

inline constexpr int GraphicsPictureWidth = 640;
inline constexpr int GraphicsPictureHeight = 400;
inline constexpr size_t GraphicsPicturePixels = size_t(GraphicsPictureWidth) * GraphicsPictureHeight;
inline constexpr size_t GraphicsPictureBytes = GraphicsPicturePixels * 3;
inline constexpr int GraphicsColourCount = 16;

// The 8-bit red, green and blue the display shows for colour indices 0 to 15.
std::array<uint8_t, GraphicsColourCount * 3> GraphicsColours(const Vga& vga);

// Fills `indices` (GraphicsPicturePixels: rows top to bottom, one colour index a pixel).
void RenderGraphicsIndices(const Vga& vga, std::span<uint8_t> indices);

// Fills `rgb` (GraphicsPictureBytes: rows top to bottom, red, green, blue).
void RenderGraphicsPicture(const Vga& vga, std::span<uint8_t> rgb);

}  // namespace host
