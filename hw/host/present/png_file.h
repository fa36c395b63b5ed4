// PNG pictures of the modelled display (8-bit RGB, no alpha), written whole or not at all.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace host {

// Writes `rgb` (width * height * 3 bytes, rows top to bottom, red first) as a PNG
// file at `path`. False, with a one-line `error`, if it cannot; then no file is left.
bool WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgb, std::string* error);

}  // namespace host
