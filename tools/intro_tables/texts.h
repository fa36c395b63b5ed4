// The intro's texts: the sign-off line DOS prints at the end (sign_off.txt) and
// the 36 lines of page text (page_text.txt).
#pragma once
#include <filesystem>
#include <string>

#include "base/status.h"

namespace tools {

// The source file of the stored SignOffLine: the one line, then CR LF and the
// "$" that ends a DOS print string; a failure that names the line on bad input.
base::Result<std::string> SignOffSource(const std::filesystem::path& path);

// The source file of the stored PageText: 36 lines of 38 characters, each given
// between two "|"; a failure that names the line on bad input.
base::Result<std::string> PageTextSource(const std::filesystem::path& path);

}  // namespace tools
