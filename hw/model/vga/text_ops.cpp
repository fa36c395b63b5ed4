// Text memory at B800h on the modelled PC (page 0 of the colour text screen) and
// the cursor shape the BIOS sets on it.
#include <algorithm>

#include "hw/model/vga/text_screen.h"
#include "hw/text.h"

namespace hw {

void WriteTextMemory(uint16_t offset, const uint8_t* source, uint16_t count) {
    // The 32 KB window at B800h holds eight pages; only page 0 is shown, and only its
    // 4000 bytes are modelled: writes beyond it land in memory nobody displays.
    auto& memory = hw::model::TheTextScreen().memory;
    if (offset >= memory.size()) return;
    size_t shown = std::min<size_t>(count, memory.size() - offset);
    std::copy(source, source + shown, memory.begin() + offset);
}

void SetCursorShape(uint16_t shape) { hw::model::TheTextScreen().cursor_shape = shape; }

}  // namespace hw
