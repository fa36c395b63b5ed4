// Reading the readable sources (colours, sign-off, page text): their lines,
// which of them say nothing, and where a line is for an error message.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "base/status.h"

namespace tools {

// The file's lines without their line ends (LF or CR LF).
base::Result<std::vector<std::string>> ReadLines(const std::filesystem::path& path);

// Blank, or a comment from its first non-blank "#".
bool IsCommentOrBlank(const std::string& line);

// "name:N" for the line at `index` (counted from 0) of the file.
std::string Where(const std::filesystem::path& path, size_t index);

}  // namespace tools
