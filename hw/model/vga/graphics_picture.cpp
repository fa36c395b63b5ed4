#include "hw/model/vga/graphics_picture.h"

#include <array>
#include <bit>
#include <cstring>

namespace hw::model {

namespace {

constexpr int ColourCount = 16;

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
static_assert(std::endian::native == std::endian::little, "the spread words and colours are little-endian");

// The colour indices of one picture line: 80 bytes of each plane from `address`.
// The CRTC's address counter wraps at 64 KB, as the planes do.
void DecodeLine(const Vga& vga, uint16_t address, uint8_t* indices) {
    const uint8_t* planes[Vga::PlaneCount] = {vga.plane(0), vga.plane(1), vga.plane(2), vga.plane(3)};
    for (int column = 0; column < GraphicsPictureWidth / 8; ++column, indices += 8) {
        const uint16_t offset = uint16_t(address + column);
        const uint64_t eight = SpreadBits[planes[0][offset]] | SpreadBits[planes[1][offset]] << 1 |
                               SpreadBits[planes[2][offset]] << 2 | SpreadBits[planes[3][offset]] << 3;
        std::memcpy(indices, &eight, sizeof eight);
    }
}

// The red, green and blue (in the low three bytes) the display shows for each
// colour index, through the palette registers and the DAC.
std::array<uint32_t, ColourCount> Colours(const Vga& vga) {
    std::array<uint32_t, ColourCount> colours{};
    for (int index = 0; index < ColourCount; ++index) {
        Rgb6 level = vga.dac(vga.DacEntryOf(uint8_t(index)));
        colours[index] =
            uint32_t(Dac6To8(level.red)) | uint32_t(Dac6To8(level.green)) << 8 | uint32_t(Dac6To8(level.blue)) << 16;
    }
    return colours;
}

}  // namespace

void RenderGraphicsIndices(const Vga& vga, std::span<uint8_t> packed, std::span<uint8_t> palette_rgb) {
    if (packed.size() < GraphicsIndexBytes || palette_rgb.size() < GraphicsPaletteBytes) return;
    const auto colours = Colours(vga);
    for (int index = 0; index < ColourCount; ++index)
        for (int component = 0; component < 3; ++component)
            palette_rgb[size_t(index * 3 + component)] = uint8_t(colours[index] >> (8 * component));
    uint8_t indices[GraphicsPictureWidth];
    uint8_t* out = packed.data();
    for (int line = 0; line < GraphicsPictureHeight; ++line) {
        DecodeLine(vga, vga.LineAddress(line), indices);
        for (int x = 0; x < GraphicsPictureWidth; x += 2) *out++ = uint8_t(indices[x] << 4 | indices[x + 1]);
    }
}

void RenderGraphicsPicture(const Vga& vga, std::span<uint8_t> rgb) {
    RenderGraphicsPictureLines(vga, 0, GraphicsPictureHeight - 1, rgb);
}

void RenderGraphicsPictureLines(const Vga& vga, int first_line, int last_line, std::span<uint8_t> rgb) {
    if (rgb.size() < GraphicsPictureBytes || first_line < 0 || last_line >= GraphicsPictureHeight) return;
    const auto colours = Colours(vga);
    uint8_t indices[GraphicsPictureWidth];
    uint8_t* out = rgb.data() + size_t(first_line) * GraphicsPictureWidth * 3;
    for (int line = first_line; line <= last_line; ++line) {
        DecodeLine(vga, vga.LineAddress(line), indices);
        // Four bytes stored a pixel, three kept: the fourth is overwritten by the
        // next pixel; the line's last pixel is stored as its three bytes.
        for (int x = 0; x < GraphicsPictureWidth - 1; ++x, out += 3) std::memcpy(out, &colours[indices[x]], 4);
        std::memcpy(out, &colours[indices[GraphicsPictureWidth - 1]], 3);
        out += 3;
    }
}

}  // namespace hw::model
