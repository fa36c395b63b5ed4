// A song module read from a file: the whole file, as the player reads it in
// place. It must hold the instrument bank, the order list and some pattern data,
// fit the one 64 KB segment a module lives in, and be one the player can start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hw/fm/module_layout.h"

namespace app {

inline constexpr size_t ModuleMinBytes = fm::PatternsOffset;  // the instrument bank and the order list
inline constexpr size_t ModuleMaxBytes = 65536;

// Reads the module at `path` into `module`; false with a one-line reason, `module` untouched.
bool LoadModuleFile(const std::string& path, std::vector<uint8_t>* module, std::string* error);

// Patterns the order list plays, as the player walks it from position 0, and how
// many of them the file does not hold whole (their missing rows play as silence).
struct PatternCount {
    int played = 0;
    int missing = 0;
};
PatternCount CountPatterns(const std::vector<uint8_t>& module);

// The length handed to the player: its lengths are 16-bit. Of a 65536-byte
// file only byte 65535 goes unread (it plays as an empty note): it lies in
// pattern 55, which starts at byte 64947 and never fits a 64 KB segment whole.
inline uint16_t ModuleLength(const std::vector<uint8_t>& module) {
    return static_cast<uint16_t>(module.size() > 0xFFFF ? 0xFFFF : module.size());
}

}  // namespace app
