#include "hw/model/vga/screen_dumps.h"

#include <algorithm>

namespace hw::model {

std::vector<uint8_t> GraphicsDump(const Vga& vga) {
    std::vector<uint8_t> dump(GraphicsDumpBytes);
    uint8_t* out = dump.data();
    for (int plane = 0; plane < Vga::PlaneCount; ++plane) {
        const uint8_t* bytes = vga.plane(plane);
        out = std::copy(bytes, bytes + Vga::PlaneBytes, out);
    }
    for (int entry = 0; entry < 16; ++entry) {
        Rgb6 level = vga.dac(entry);
        *out++ = level.red;
        *out++ = level.green;
        *out++ = level.blue;
    }
    *out++ = uint8_t(vga.latched_start() & 0xFF);
    *out++ = uint8_t(vga.latched_start() >> 8);
    return dump;
}

std::vector<uint8_t> TextDump(const TextScreen& screen) {
    std::vector<uint8_t> dump(screen.memory.begin(), screen.memory.end());
    dump.push_back(static_cast<uint8_t>(screen.cursor_shape & 0xFF));
    dump.push_back(static_cast<uint8_t>(screen.cursor_shape >> 8));
    return dump;
}

}  // namespace hw::model
