// The picture of the planar graphics for a viewer that shows every frame: it keeps
// the last picture with the display memory each line was drawn from, and draws
// again only the lines whose bytes changed (all of them when the palette, the DAC
// or the line doubling changed). A turning sphere of dots
// changes a few lines a frame; drawing those instead of all 400 is most of what a
// window saves.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "hw/model/vga/graphics_picture.h"
#include "hw/model/vga/vga.h"

namespace hw::model {

class GraphicsPictureCache {
public:
    GraphicsPictureCache();

    // Brings the picture up to what `vga` shows now; the same picture as RenderGraphicsPicture.
    std::span<const uint8_t> Render(const Vga& vga);
    // Changes whenever Render changes the picture (from 1 on, after the first).
    uint64_t version() const { return version_; }

private:
    static constexpr int LineBytes = GraphicsPictureWidth / 8;  // bytes of each plane a line shows

    std::vector<uint8_t> rgb_;
    // The plane bytes each line was drawn from, planes side by side.
    std::vector<std::array<uint8_t, Vga::PlaneCount * LineBytes>> drawn_from_;
    std::array<uint8_t, 16 * 3> colours_{};
    int repeat_ = 0;
    bool valid_ = false;
    uint64_t version_ = 0;
};

}  // namespace hw::model
