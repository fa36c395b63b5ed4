// The BIOS and DOS software interrupts the programs use. Every call keeps all
// registers it does not return in: some video BIOSes change BP, SI or DI on a
// mode set, so the BIOS video calls save the whole register file around the INT.
#pragma once
#include <stdint.h>

namespace dos {

// INT 10h AH=00h: set a video mode; the BIOS clears display memory.
inline void BiosSetVideoMode(uint8_t mode) {
    asm volatile("pushal\n\tint $0x10\n\tpopal" : : "a"(static_cast<uint16_t>(mode)) : "cc", "memory");
}

// INT 10h AH=01h: the text cursor's start line (CH) and end line (CL).
inline void BiosSetCursorShape(uint16_t shape) {
    asm volatile("pushal\n\tint $0x10\n\tpopal" : : "a"(uint16_t{0x0100}), "c"(shape) : "cc", "memory");
}

// INT 10h AX=1002h, ES:DX = 16 palette registers and the overscan register.
inline void BiosLoadPaletteRegisters(const uint8_t* registers) {
    uint16_t at = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(registers));
    asm volatile("pushal\n\tint $0x10\n\tpopal" : : "a"(uint16_t{0x1002}), "d"(at) : "cc", "memory");
}

// INT 10h AX=1A00h, the display combination: a BIOS that has the call returns
// AL=1Ah and the active display's code in BL (07h a VGA with a monochrome
// monitor, 08h with a colour one); an EGA or CGA BIOS leaves AL as it was.
inline bool BiosReportsVga() {
    uint16_t ax = 0x1A00, bx = 0;
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(ax), "+b"(bx)
                 :
                 : "ecx", "edx", "esi", "edi", "cc", "memory");
    const uint8_t active = static_cast<uint8_t>(bx);
    return static_cast<uint8_t>(ax) == 0x1A && (active == 0x07 || active == 0x08);
}

// INT 16h AH=01h: zero flag clear when a key waits; the key stays in the buffer.
inline bool BiosKeyWaiting() {
    uint16_t ax = 0x0100;
    asm volatile("int $0x16\n\tsetnz %b0" : "+a"(ax) : : "cc", "memory");
    return static_cast<uint8_t>(ax) != 0;
}

// INT 16h AH=00h: waits for a key and removes it (scan code in AH, character in AL).
inline uint16_t BiosReadKey() {
    uint16_t key = 0x0000;
    asm volatile("int $0x16" : "+a"(key) : : "cc", "memory");
    return key;
}

// INT 21h AH=09h: prints DS:DX up to its "$".
inline void DosPrintString(const char* dollar_terminated) {
    uint16_t at = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(dollar_terminated));
    asm volatile("int $0x21" : : "a"(uint16_t{0x0900}), "d"(at) : "cc", "memory");
}

// INT 21h AH=4Ch: ends the program with a return code in AL.
[[noreturn]] inline void DosTerminate(uint8_t return_code) {
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00 | return_code)) : "memory");
    __builtin_unreachable();
}

}  // namespace dos
