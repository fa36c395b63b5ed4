// The BIOS key buffer: the keys the keyboard interrupt has stored, each as 16 bits
// (scan code in the high byte, character in the low byte), oldest first.
#pragma once

#include <array>
#include <cstdint>

namespace hw::model {

class BiosKeyBuffer {
public:
    // The BIOS keeps 16 words at 40h:1Eh with head and tail pointers; one word always
    // stays free to tell a full buffer from an empty one, so 15 keys fit.
    static constexpr int Capacity = 15;

    // A key from the keyboard interrupt; false (the key dropped, as the BIOS beeps) when full.
    bool Push(uint16_t key);
    bool Waiting() const { return count_ != 0; }
    // The oldest key, left in the buffer (INT 16h AH=01h); 0 when empty.
    uint16_t Peek() const;
    // The oldest key, removed (INT 16h AH=00h); 0 when empty.
    uint16_t Pop();
    int size() const { return count_; }
    void Clear() { head_ = count_ = 0; }

private:
    std::array<uint16_t, Capacity> keys_{};
    int head_ = 0;
    int count_ = 0;
};

BiosKeyBuffer& TheBiosKeyBuffer();

// The space bar as the BIOS stores it: scan code 39h, character 20h.
inline constexpr uint16_t SpaceKey = 0x3920;
// The cursor keys left and right: scan codes 4Bh and 4Dh, no character.
inline constexpr uint16_t LeftArrowKey = 0x4B00;
inline constexpr uint16_t RightArrowKey = 0x4D00;

// The word the keyboard interrupt stores for a key press: the set-1 scan code in the
// high byte, the character (or 0) in the low byte. Shift, Ctrl and Alt store nothing: 0.
// Scan code 0 with a character is one typed as Alt and its number: the character alone.
uint16_t BiosKeyWord(uint8_t scan_code, uint8_t character);

}  // namespace hw::model
