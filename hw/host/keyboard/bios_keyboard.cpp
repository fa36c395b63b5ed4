#include "hw/host/keyboard/bios_keyboard.h"

namespace host {

bool BiosKeyBuffer::Push(uint16_t key) {
    if (count_ == Capacity) return false;
    keys_[(head_ + count_) % Capacity] = key;
    ++count_;
    return true;
}

uint16_t BiosKeyBuffer::Peek() const { return count_ ? keys_[head_] : 0; }

uint16_t BiosKeyBuffer::Pop() {
    if (!count_) return 0;
    uint16_t key = keys_[head_];
    head_ = (head_ + 1) % Capacity;
    --count_;
    return key;
}

BiosKeyBuffer& TheBiosKeyBuffer() {
    static BiosKeyBuffer buffer;
    return buffer;
}

namespace {

// Characters of the unshifted US keyboard for make codes 00h to 39h; 0 where the key
// gives none (shift, control, alt: the BIOS stores no key for them).
constexpr char UnshiftedCharacters[] =
    "\0\x1b"
    "1234567890-=\b\t"
    "qwertyuiop[]\r\0"
    "asdfghjkl;'`\0\\"
    "zxcvbnm,./\0*\0 ";

constexpr uint8_t LeftShift = 0x2A;
constexpr uint8_t RightShift = 0x36;
constexpr uint8_t Control = 0x1D;
constexpr uint8_t Alt = 0x38;
constexpr uint8_t BreakBit = 0x80;

}  // namespace

uint16_t BiosKeyForScanCode(uint8_t make_code) {
    if (make_code & BreakBit) return 0;
    if (make_code == LeftShift || make_code == RightShift || make_code == Control || make_code == Alt) return 0;
    uint8_t character = 0;
    if (make_code < sizeof UnshiftedCharacters - 1) character = static_cast<uint8_t>(UnshiftedCharacters[make_code]);
    // Function and cursor keys: the scan code with no character.
    return static_cast<uint16_t>(make_code << 8 | character);
}

}  // namespace host
