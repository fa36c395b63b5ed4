// How much of a module in memory the song player is handed: a module lives in
// one 64 KB segment, and the player's lengths are 16-bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hw::model {

inline constexpr size_t ModuleMaxBytes = 65536;

// Of a 65536-byte file only byte 65535 goes unread (it plays as an empty note):
// it lies in pattern 55, which starts at byte 64947 and never fits a 64 KB
// segment whole.
inline uint16_t ModuleLength(const std::vector<uint8_t>& module) {
    return static_cast<uint16_t>(module.size() > 0xFFFF ? 0xFFFF : module.size());
}

}  // namespace hw::model
