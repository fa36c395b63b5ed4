// The master interrupt controller's mask register (port 21h): bit n set masks IRQ n.
//
//   7 6 5 4 3 2 1 0
//   | | | | | | | +-- IRQ0 timer
//   | | | | | | +---- IRQ1 keyboard
//   | | | | | +------ IRQ2 cascade from the second controller
//   | | | | +-------- IRQ3 COM2      | masked by the BIOS where
//   | | | +---------- IRQ4 COM1      | no driver has claimed them
//   | | +------------ IRQ5 LPT2
//   | +-------------- IRQ6 floppy disk
//   +---------------- IRQ7 LPT1
#pragma once

#include <cstdint>

#include "hw/keyboard.h"

namespace hw::model {

using hw::KeyboardIrqBit;
using hw::PicMaskPort;

// What an AT BIOS leaves at boot: timer, keyboard, cascade and floppy unmasked.
inline constexpr uint8_t BiosInterruptMask = 0xB8;

class Pic {
public:
    void Out(uint16_t port, uint8_t value) {
        if (port == PicMaskPort) mask_ = value;
    }
    uint8_t In(uint16_t port) const { return port == PicMaskPort ? mask_ : 0xFF; }

    uint8_t mask() const { return mask_; }
    bool keyboard_masked() const { return (mask_ & KeyboardIrqBit) != 0; }

private:
    uint8_t mask_ = BiosInterruptMask;
};

Pic& ThePic();

}  // namespace hw::model
