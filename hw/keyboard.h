// The keyboard controller's data port and the interrupt controller's mask register.
#pragma once
#include <stdint.h>

namespace hw {

// Port 60h: the next byte the keyboard sent (scan code set 1) if one arrived
// since the last read, else the byte read last. Never waits.
uint8_t ReadScanCode();

// Port 21h bit 1 (IRQ1) set or cleared, the other mask bits kept.
void MaskKeyboardIrq();
void UnmaskKeyboardIrq();

}  // namespace hw
