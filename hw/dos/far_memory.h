// Display memory outside the program's own segment. The start stub loads FS with
// A000h (the VGA's graphics window) and GS with B800h (colour text memory) once;
// the compiler never uses FS or GS, and the BIOS, DOS and interrupt handlers keep
// them, so each access is a single instruction with a segment override.
#pragma once
#include <stdint.h>

namespace dos {

constexpr uint16_t GraphicsSegment = 0xA000;
constexpr uint16_t TextSegment = 0xB800;

inline uint8_t ReadGraphics(uint16_t offset) {
    uint8_t value;
    asm volatile("movb %%fs:(%w1), %b0" : "=q"(value) : "b"(offset) : "memory");
    return value;
}

inline void WriteGraphics(uint16_t offset, uint8_t value) {
    asm volatile("movb %b1, %%fs:(%w0)" : : "b"(offset), "q"(value) : "memory");
}

inline uint8_t ReadText(uint16_t offset) {
    uint8_t value;
    asm volatile("movb %%gs:(%w1), %b0" : "=q"(value) : "b"(offset) : "memory");
    return value;
}

// A block move from the program's segment to B800h:offset, by words (and the odd
// byte last). The string instructions write through ES, which the compiler
// expects to equal DS again afterwards.
inline void CopyToText(uint16_t offset, const void* source, uint16_t count) {
    uint16_t from = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(source));
    asm volatile(
        "pushw %%es\n\t"
        "pushw %%gs\n\t"
        "popw %%es\n\t"
        "shrw $1, %%cx\n\t"
        "rep movsw\n\t"
        "adcw %%cx, %%cx\n\t"
        "rep movsb\n\t"
        "popw %%es"
        : "+S"(from), "+D"(offset), "+c"(count)
        :
        : "cc", "memory");
}

}  // namespace dos
