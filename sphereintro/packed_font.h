// The stored font: the packed block that unpacks into the 1360-byte FontStrip.
#pragma once
#include <stdint.h>

extern const uint8_t PackedBlock[];
extern const uint16_t PackedBlockSize;
