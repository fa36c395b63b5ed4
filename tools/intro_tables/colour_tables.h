// The colours from colours.txt: the 16 DAC entries (6-bit red, green, blue) and
// the 16 palette registers plus overscan, as the stored DacTable and PaletteTable.
#pragma once
#include <filesystem>
#include <string>

#include "base/status.h"

namespace tools {

// The source file of the colour tables, read from `path`; a failure says
// "colours.txt:N: what is wrong" on bad input.
base::Result<std::string> ColourTablesSource(const std::filesystem::path& path);

}  // namespace tools
