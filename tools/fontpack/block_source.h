// The text of the committed source file that stores a packed block.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

std::string PackedBlockSource(const std::vector<uint8_t>& block);

}  // namespace tools
