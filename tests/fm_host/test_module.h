// A small song module for the card's tests: nine instruments that sound, one
// pattern of 64 rows, the order list 00h FFh. Instrument c has the modulator
// level 10h + c, so a register log shows which module was loaded.
#pragma once

#include <cstdint>
#include <vector>

#include "hw/fm/module_layout.h"

namespace hw::model {

inline std::vector<uint8_t> MakeTestModule(uint8_t first_note = 0x32) {
    std::vector<uint8_t> module(fm::PatternsOffset + fm::PatternBytes, 0);
    for (int c = 0; c < 9; ++c) {
        const uint8_t instrument[12] = {0x01, 0x01, 0x00, static_cast<uint8_t>(0x10 + c), 0xF3, 0xF3, 0x35, 0x35, 0x0A,
                                        0x00, 0x00, 0x00};
        for (int i = 0; i < 12; ++i) module[12 * c + i] = instrument[i];
    }
    module[fm::OrderListOffset] = 0x00;
    module[fm::OrderListOffset + 1] = 0xFF;
    // A note on channel 0 every fourth row, released two rows later.
    for (int row = 0; row < 64; row += 4) {
        module[fm::PatternsOffset + fm::RowBytes * row] = static_cast<uint8_t>(first_note + row / 4 % 5);
        module[fm::PatternsOffset + fm::RowBytes * (row + 2)] = 0x7F;
    }
    return module;
}

}  // namespace hw::model
