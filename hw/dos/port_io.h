// The x86 I/O instructions. A 16-bit `out` to an index port writes the index
// (low byte) and the data register behind it (high byte) in one bus cycle, which
// the VGA's sequencer, graphics controller and CRTC all accept.
#pragma once
#include <stdint.h>

namespace dos {

inline uint8_t InByte(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
    return value;
}

inline void OutByte(uint16_t port, uint8_t value) { asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port)); }

inline void OutWord(uint16_t port, uint16_t value) { asm volatile("outw %w0, %w1" : : "a"(value), "Nd"(port)); }

// An indexed register: index in the low byte, value in the high byte.
inline void OutIndexed(uint16_t index_port, uint8_t index, uint8_t value) {
    OutWord(index_port, static_cast<uint16_t>(index | value << 8));
}

}  // namespace dos
