#include "hw/host/vga/graphics_picture.h"

namespace host {

void RenderGraphicsPicture(const Vga& vga, std::span<uint8_t> rgb) {
    if (rgb.size() < GraphicsPictureBytes) return;
    uint8_t colours[16][3];
    for (int index = 0; index < 16; ++index) {
        Rgb6 level = vga.dac(vga.DacEntryOf(uint8_t(index)));
        colours[index][0] = Dac6To8(level.red);
        colours[index][1] = Dac6To8(level.green);
        colours[index][2] = Dac6To8(level.blue);
    }
    const uint8_t* planes[Vga::PlaneCount] = {vga.plane(0), vga.plane(1), vga.plane(2), vga.plane(3)};
    const int repeat = vga.line_repeat();
    const uint16_t row_bytes = vga.row_bytes();
    uint8_t* out = rgb.data();
    for (int line = 0; line < GraphicsPictureHeight; ++line) {
        // The CRTC's address counter wraps at 64 KB, as the planes do.
        uint16_t address = uint16_t(vga.latched_start() + (line / repeat) * row_bytes);
        for (int column = 0; column < GraphicsPictureWidth / 8; ++column) {
            uint16_t offset = uint16_t(address + column);
            uint8_t p0 = planes[0][offset], p1 = planes[1][offset], p2 = planes[2][offset], p3 = planes[3][offset];
            for (int bit = 7; bit >= 0; --bit) {  // bit 7 is the leftmost pixel
                int index =
                    ((p0 >> bit) & 1) | (((p1 >> bit) & 1) << 1) | (((p2 >> bit) & 1) << 2) | (((p3 >> bit) & 1) << 3);
                *out++ = colours[index][0];
                *out++ = colours[index][1];
                *out++ = colours[index][2];
            }
        }
    }
}

}  // namespace host
