// A key as the PC keyboard reports it in scan code set 1, and as a US-layout BIOS
// reads it: what every presenter turns its own keys into.
#pragma once

#include <cstdint>

namespace front {

struct KeyEvent {
    uint8_t scan_code = 0;  // make code without the release bit 80h; 0: the PC keyboard has no such key
    bool extended = false;  // sent after an E0h prefix (cursor keys, right Ctrl and Alt, ...)
    bool pressed = true;    // make (true) or break (false)
    bool repeat = false;    // a typematic repeat of a key held down
    uint8_t ascii = 0;      // the character the BIOS gives for the key with the shift state now, 0 if none
    bool alt = false;       // Alt or Ctrl held as the key came
    bool ctrl = false;
};

}  // namespace front
