#include "hw/model/keyboard/us_layout.h"

namespace hw::model {

namespace {

// By scan code 00h..39h, unshifted and shifted.
constexpr char Plain[] =
    "\0\x1b"
    "1234567890-=\b\tqwertyuiop[]\r\0asdfghjkl;'`\0\\zxcvbnm,./\0*\0 ";
constexpr char Shifted[] =
    "\0\x1b"
    "!@#$%^&*()_+\b\tQWERTYUIOP{}\r\0ASDFGHJKL:\"~\0|ZXCVBNM<>?\0*\0 ";
constexpr uint8_t KeyCount = sizeof(Plain) - 1;
static_assert(KeyCount == 0x3A && sizeof(Shifted) == sizeof(Plain));

}  // namespace

uint8_t UsLayoutCharacter(uint8_t scan_code, bool shift) {
    if (scan_code >= KeyCount) return 0;
    return uint8_t(shift ? Shifted[scan_code] : Plain[scan_code]);
}

uint8_t UsLayoutScanCode(uint8_t character) {
    if (character == 0) return 0;
    for (uint8_t code = 1; code < KeyCount; ++code)
        if (uint8_t(Plain[code]) == character || uint8_t(Shifted[code]) == character) return code;
    return 0;
}

}  // namespace hw::model
