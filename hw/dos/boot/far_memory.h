// Memory outside the loader's segment: the interrupt vector table, the BIOS data
// area, the program's segment. Each access loads ES for one instruction and puts
// back the ES the compiler expects (equal to DS).
#pragma once
#include <stdint.h>

namespace boot {

inline uint8_t PeekByte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tmovb %%es:(%w2), %b0\n\tpopw %%es"
                 : "=q"(value)
                 : "r"(segment), "b"(offset)
                 : "memory");
    return value;
}

inline uint16_t PeekWord(uint16_t segment, uint16_t offset) {
    uint16_t value;
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tmovw %%es:(%w2), %w0\n\tpopw %%es"
                 : "=r"(value)
                 : "r"(segment), "b"(offset)
                 : "memory");
    return value;
}

inline void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
    asm volatile("pushw %%es\n\tmovw %w0, %%es\n\tmovb %b2, %%es:(%w1)\n\tpopw %%es"
                 :
                 : "r"(segment), "b"(offset), "q"(value)
                 : "memory");
}

inline void PokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
    asm volatile("pushw %%es\n\tmovw %w0, %%es\n\tmovw %w2, %%es:(%w1)\n\tpopw %%es"
                 :
                 : "r"(segment), "b"(offset), "r"(value)
                 : "memory");
}

}  // namespace boot
