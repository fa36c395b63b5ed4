// The keyboard controller's data port and the interrupt controller's mask register.
#pragma once
#include <stdint.h>

namespace hw {

// The keyboard controller's data port and the interrupt controller's mask register.
inline constexpr uint16_t KeyboardDataPort = 0x60;
inline constexpr uint16_t PicMaskPort = 0x21;
inline constexpr uint8_t KeyboardIrqBit = 0x02;  // IRQ1

// Scan code set 1: a make code, and the same code with bit 7 set when the key is released.
inline constexpr uint8_t EscMakeCode = 0x01;
inline constexpr uint8_t ReleaseBit = 0x80;

// Port 60h: the next byte the keyboard sent (scan code set 1) if one arrived
// since the last read, else the byte read last. Never waits.
uint8_t ReadScanCode();

// Port 21h bit 1 (IRQ1) set or cleared, the other mask bits kept.
void MaskKeyboardIrq();
void UnmaskKeyboardIrq();

}  // namespace hw
