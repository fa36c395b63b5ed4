// The interrupt vector table through DOS (INT 21h AH=35h and 25h), which changes
// a vector as one step for the interrupt it names.
#pragma once
#include <stdint.h>

namespace dos {

struct FarPointer {
    uint16_t offset;
    uint16_t segment;
};

inline FarPointer GetInterruptVector(uint8_t vector) {
    FarPointer handler;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w1\n\tpopw %%es"
                 : "=b"(handler.offset), "=r"(handler.segment)
                 : "a"(static_cast<uint16_t>(0x3500 | vector))
                 : "cc", "memory");
    return handler;
}

inline void SetInterruptVector(uint8_t vector, FarPointer handler) {
    asm volatile("pushw %%ds\n\tmovw %w1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 :
                 : "a"(static_cast<uint16_t>(0x2500 | vector)), "r"(handler.segment), "d"(handler.offset)
                 : "cc", "memory");
}

}  // namespace dos
