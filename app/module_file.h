// A song module read from a file: the whole file, as the player reads it in
// place. It must hold the instrument bank, the order list and some pattern data,
// fit the one 64 KB segment a module lives in, and be one the player can start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/status.h"
#include "hw/fm/module_layout.h"
#include "hw/model/fm/module_length.h"

namespace app {

inline constexpr size_t ModuleMinBytes = fm::PatternsOffset;  // the instrument bank and the order list
using hw::model::ModuleMaxBytes;

// Reads the module at `path`, whole.
base::Result<std::vector<uint8_t>> LoadModuleFile(const std::string& path);

// Patterns the order list plays, as the player walks it from position 0, and how
// many of them the file does not hold whole (their missing rows play as silence).
struct PatternCount {
    int played = 0;
    int missing = 0;
};
PatternCount CountPatterns(const std::vector<uint8_t>& module);

using hw::model::ModuleLength;

}  // namespace app
