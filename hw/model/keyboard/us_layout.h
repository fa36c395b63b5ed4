// The characters a US-layout BIOS gives for the keys of the main block (scan codes
// 01h to 39h of set 1), and back: the key that types a character.
#pragma once

#include <cstdint>

namespace hw::model {

// The character of key `scan_code` with or without Shift; 0 for keys without one
// (Ctrl, Shift, Alt) and codes past the space bar.
uint8_t UsLayoutCharacter(uint8_t scan_code, bool shift);

// The key that types `character` (with Shift or without), 0 if no key of the main
// block types it.
uint8_t UsLayoutScanCode(uint8_t character);

}  // namespace hw::model
