#include "hw/host/vga/graphics_picture.h"

#include <bit>
#include <cstring>

namespace host {

namespace {

// Each byte of a plane holds one bit of eight pixels, bit 7 the leftmost. The
// table spreads a byte's bits over the eight bytes of a word, leftmost pixel in
// the lowest byte, so that four lookups, shifts and ORs give eight colour indices.
constexpr std::array<uint64_t, 256> SpreadBits = [] {
    std::array<uint64_t, 256> table{};
    for (int value = 0; value < 256; ++value)
        for (int pixel = 0; pixel < 8; ++pixel)
            if (value & (0x80 >> pixel)) table[value] |= uint64_t(1) << (8 * pixel);
    return table;
}();
static_assert(std::endian::native == std::endian::little, "the spread words are stored in little-endian order");

// The colour indices of one picture line: 80 bytes of each plane from `address`.
// The CRTC's address counter wraps at 64 KB, as the planes do.
void DecodeLine(const uint8_t* const planes[Vga::PlaneCount], uint16_t address, uint8_t* indices) {
    for (int column = 0; column < GraphicsPictureWidth / 8; ++column, indices += 8) {
        const uint16_t offset = uint16_t(address + column);
        const uint64_t eight = SpreadBits[planes[0][offset]] | SpreadBits[planes[1][offset]] << 1 |
                               SpreadBits[planes[2][offset]] << 2 | SpreadBits[planes[3][offset]] << 3;
        std::memcpy(indices, &eight, sizeof eight);
    }
}

// Display memory address of each picture line's first byte.
uint16_t LineAddress(const Vga& vga, int line) {
    return uint16_t(vga.latched_start() + (line / vga.line_repeat()) * vga.row_bytes());
}

}  // namespace

std::array<uint8_t, GraphicsColourCount * 3> GraphicsColours(const Vga& vga) {
    std::array<uint8_t, GraphicsColourCount * 3> colours{};
    for (int index = 0; index < GraphicsColourCount; ++index) {
        Rgb6 level = vga.dac(vga.DacEntryOf(uint8_t(index)));
        colours[index * 3] = Dac6To8(level.red);
        colours[index * 3 + 1] = Dac6To8(level.green);
        colours[index * 3 + 2] = Dac6To8(level.blue);
    }
    return colours;
}

void RenderGraphicsIndices(const Vga& vga, std::span<uint8_t> indices) {
    if (indices.size() < GraphicsPicturePixels) return;
    const uint8_t* planes[Vga::PlaneCount] = {vga.plane(0), vga.plane(1), vga.plane(2), vga.plane(3)};
    for (int line = 0; line < GraphicsPictureHeight; ++line)
        DecodeLine(planes, LineAddress(vga, line), &indices[size_t(line) * GraphicsPictureWidth]);
}

void RenderGraphicsPicture(const Vga& vga, std::span<uint8_t> rgb) {
    if (rgb.size() < GraphicsPictureBytes) return;
    const auto colours = GraphicsColours(vga);
    const uint8_t* planes[Vga::PlaneCount] = {vga.plane(0), vga.plane(1), vga.plane(2), vga.plane(3)};
    uint8_t line_indices[GraphicsPictureWidth];
    uint8_t* out = rgb.data();
    for (int line = 0; line < GraphicsPictureHeight; ++line) {
        DecodeLine(planes, LineAddress(vga, line), line_indices);
        for (uint8_t index : line_indices) {
            std::memcpy(out, &colours[index * 3], 3);
            out += 3;
        }
    }
}

}  // namespace host
