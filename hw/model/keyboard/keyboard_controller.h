// The keyboard controller's data port (60h) and the keyboard's own buffer behind it.
//
// The keyboard sends scan codes (set 1) one at a time: a byte waits in the
// controller's output buffer until port 60h is read, and only then does the next
// byte come in from the keyboard, which holds up to 16 bytes while it waits. A read
// with nothing new returns the byte read last. Nothing here ever waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "hw/keyboard.h"

namespace hw::model {

using hw::EscMakeCode;
using hw::KeyboardDataPort;
using hw::ReleaseBit;

// Scan code set 1 values the presenters use beyond the contract's.
inline constexpr uint8_t ExtendedPrefix = 0xE0;
// The last byte a program finds at port 60h when it starts: the release of the
// Enter key that started it from the DOS prompt.
inline constexpr uint8_t EnterReleaseCode = 0x9C;

class KeyboardController {
public:
    // Bytes the keyboard holds beyond the one in the controller; further bytes are lost.
    static constexpr size_t KeyboardBufferBytes = 16;

    // A byte from the keyboard (a make or break code, or a prefix).
    void Receive(uint8_t scan_code);
    // IN AL, 60h.
    uint8_t ReadData();

    size_t waiting() const { return waiting_.size(); }
    uint8_t last_read() const { return last_read_; }

private:
    std::deque<uint8_t> waiting_;
    uint8_t last_read_ = EnterReleaseCode;
};

KeyboardController& TheKeyboardController();

}  // namespace hw::model
