// Screenshots taken from the window: "<program>-0001.png", "<program>-0002.png", ...
// in a folder, each under the first number whose file does not exist yet. A name
// is claimed by creating its file exclusively, so two programs taking screenshots
// in one folder never write over each other's, nor over any file already there.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/status.h"

namespace output {

// Creates the first free "<program>-NNNN.png" in `folder` (empty, to be written
// over) and returns its path.
base::Result<std::string> ClaimScreenshotName(const std::string& folder, const std::string& program);

// Writes the picture as the next free screenshot in `folder`; returns its path.
base::Result<std::string> SaveScreenshot(const std::string& folder, const std::string& program, int width, int height,
                                         std::span<const uint8_t> rgb);

}  // namespace output
