// IRQ1's bit in the interrupt controller's mask register: read, change one bit,
// write back, so every other line keeps its mask.
#include "hw/dos/port_io.h"
#include "hw/keyboard.h"

namespace hw {

void MaskKeyboardIrq() { dos::OutByte(PicMaskPort, dos::InByte(PicMaskPort) | KeyboardIrqBit); }

void UnmaskKeyboardIrq() {
    dos::OutByte(PicMaskPort, static_cast<uint8_t>(dos::InByte(PicMaskPort) & ~KeyboardIrqBit));
}

}  // namespace hw
