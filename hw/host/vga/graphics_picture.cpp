#include "hw/host/vga/graphics_picture.h"

#include <array>
#include <bit>
#include <cstring>

namespace host {

namespace {

// A plane byte holds one bit of eight pixels, bit 7 the leftmost. Spread[b] puts
// bit 7 - i of b into bit 0 of byte i, so the four planes' spreads, shifted by
// their plane numbers and or-ed, give the eight pixels' colour indices at once.
constexpr std::array<uint64_t, 256> MakeSpread() {
    std::array<uint64_t, 256> spread{};
    for (int value = 0; value < 256; ++value)
        for (int pixel = 0; pixel < 8; ++pixel)
            if ((value >> (7 - pixel)) & 1) spread[size_t(value)] |= uint64_t(1) << (8 * pixel);
    return spread;
}
constexpr std::array<uint64_t, 256> Spread = MakeSpread();
static_assert(std::endian::native == std::endian::little, "the spread words and colours are little-endian");

constexpr int ColourCount = 16;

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

void RenderGraphicsPicture(const Vga& vga, std::span<uint8_t> rgb) {
    RenderGraphicsPictureLines(vga, 0, GraphicsPictureHeight - 1, rgb);
}

void RenderGraphicsPictureLines(const Vga& vga, int first_line, int last_line, std::span<uint8_t> rgb) {
    if (rgb.size() < GraphicsPictureBytes || first_line < 0 || last_line >= GraphicsPictureHeight) return;
    const auto colours = Colours(vga);
    const uint8_t* planes[Vga::PlaneCount] = {vga.plane(0), vga.plane(1), vga.plane(2), vga.plane(3)};
    const int repeat = vga.line_repeat();
    const uint16_t row_bytes = vga.row_bytes();
    uint8_t* out = rgb.data() + size_t(first_line) * GraphicsPictureWidth * 3;
    // Each pixel is stored as four bytes and kept as three (the next pixel
    // overwrites the fourth), but for the last one drawn: the line after it stays.
    const uint8_t* const last_pixel = rgb.data() + (size_t(last_line) + 1) * GraphicsPictureWidth * 3 - 3;
    for (int line = first_line; line <= last_line; ++line) {
        // The CRTC's address counter wraps at 64 KB, as the planes do.
        uint16_t address = uint16_t(vga.latched_start() + (line / repeat) * row_bytes);
        for (int column = 0; column < GraphicsPictureWidth / 8; ++column) {
            uint16_t offset = uint16_t(address + column);
            uint64_t indices = Spread[planes[0][offset]] | Spread[planes[1][offset]] << 1 |
                               Spread[planes[2][offset]] << 2 | Spread[planes[3][offset]] << 3;
            for (int pixel = 0; pixel < 8; ++pixel, indices >>= 8, out += 3) {
                if (out != last_pixel)
                    std::memcpy(out, &colours[indices & 0x0F], 4);
                else
                    std::memcpy(out, &colours[indices & 0x0F], 3);
            }
        }
    }
}

}  // namespace host
