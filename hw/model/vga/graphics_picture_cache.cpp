#include "hw/model/vga/graphics_picture_cache.h"

namespace hw::model {

GraphicsPictureCache::GraphicsPictureCache() : rgb_(GraphicsPictureBytes), drawn_from_(GraphicsPictureHeight) {}

std::span<const uint8_t> GraphicsPictureCache::Render(const Vga& vga) {
    std::array<uint8_t, 16 * 3> colours{};
    for (int index = 0; index < 16; ++index) {
        Rgb6 level = vga.dac(vga.DacEntryOf(uint8_t(index)));
        colours[size_t(index) * 3] = level.red;
        colours[size_t(index) * 3 + 1] = level.green;
        colours[size_t(index) * 3 + 2] = level.blue;
    }
    // A line's pixels follow from the bytes it shows and the colours: a new start
    // address (page flipping) only changes which bytes those are.
    const bool same_setup = valid_ && colours == colours_ && vga.line_repeat() == repeat_;
    bool changed = !same_setup;
    if (!same_setup) {
        colours_ = colours;
        repeat_ = vga.line_repeat();
        RenderGraphicsPicture(vga, rgb_);
    }
    for (int line = 0; line < GraphicsPictureHeight; ++line) {
        // The CRTC's address counter wraps at 64 KB, as the planes do.
        uint16_t address = vga.LineAddress(line);
        std::array<uint8_t, Vga::PlaneCount * LineBytes> bytes;
        for (int plane = 0; plane < Vga::PlaneCount; ++plane)
            for (int column = 0; column < LineBytes; ++column)
                bytes[size_t(plane * LineBytes + column)] = vga.plane(plane)[uint16_t(address + column)];
        if (same_setup && bytes == drawn_from_[size_t(line)]) continue;
        drawn_from_[size_t(line)] = bytes;
        if (same_setup) RenderGraphicsPictureLines(vga, line, line, rgb_);
        changed = true;
    }
    valid_ = true;
    if (changed) ++version_;
    return rgb_;
}

}  // namespace hw::model
