#include "hw/model/keyboard/bios_keyboard.h"

namespace hw::model {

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

constexpr uint8_t LeftShift = 0x2A;
constexpr uint8_t RightShift = 0x36;
constexpr uint8_t Control = 0x1D;
constexpr uint8_t Alt = 0x38;
constexpr uint8_t CapsLock = 0x3A;
constexpr uint8_t NumLock = 0x45;
constexpr uint8_t ScrollLock = 0x46;

}  // namespace

uint16_t BiosKeyWord(uint8_t scan_code, uint8_t character) {
    switch (scan_code) {
        case 0:
            // A character typed as Alt and its number on the keypad: stored without a scan code.
            return character;
        case LeftShift:
        case RightShift:
        case Control:
        case Alt:
        case CapsLock:
        case NumLock:
        case ScrollLock:
            return 0;  // they change the shift state, kept apart from the buffer
        default:
            return static_cast<uint16_t>(scan_code << 8 | character);
    }
}

}  // namespace hw::model
