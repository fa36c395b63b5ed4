// Writes module bytes as the C++ source of a stored table, one instrument or one
// pattern row a line, so that a diff of the table reads like a diff of the score.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/songc/score.h"

namespace tools::songc {

// `score_path` is named in the file's first line, as the source to edit.
std::string ModuleAsCpp(const std::vector<uint8_t>& module, const Score& score, const std::string& score_path);

}  // namespace tools::songc
