// Keys typed on a terminal in raw mode, as the BIOS key buffer stores them: 16-bit
// words with the set-1 scan code in the high byte and the character in the low one
// (cursor and function keys with character 0, Alt with a letter as Alt+letter).
//
// A terminal sends printable keys as their characters, Enter as CR, Backspace as DEL
// or BS, Ctrl+letter as 01h..1Ah, and the other keys as escape sequences (ESC [ A,
// ESC O P, ESC [ 5 ~, ...). A lone ESC at the end of what was read is the Escape key.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace front {

// The BIOS words of the keys in `bytes`, in order; sequences it does not know are skipped.
std::vector<uint16_t> DecodeTerminalKeys(std::string_view bytes);

}  // namespace front
