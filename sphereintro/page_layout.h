// The display pages of the 640x400 mode: each plane holds 80 bytes a row, and the
// two pages of 400 rows lie at byte offsets 0 and 32000.
#pragma once
#include <stdint.h>

constexpr uint16_t RowBytes = 80;
constexpr uint16_t SecondPage = 32000;
