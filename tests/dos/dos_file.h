// Writing a file through DOS (INT 21h AH=3Ch, 40h, 3Eh), for the test builds'
// dumps. The data must lie in the program's segment (DS:DX).
#pragma once
#include <stdint.h>

namespace dostest {

// A new file (an old one is truncated); 0 when DOS refuses.
inline uint16_t CreateFile(const char* name) {
    uint16_t ax = 0x3C00;
    bool failed;
    asm volatile("int $0x21\n\tsetc %b1"
                 : "+a"(ax), "=q"(failed)
                 : "c"(uint16_t{0}), "d"(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name)))
                 : "cc", "memory");
    return failed ? 0 : ax;
}

inline void WriteFile(uint16_t handle, const void* data, uint16_t count) {
    uint16_t ax = 0x4000;
    asm volatile("int $0x21"
                 : "+a"(ax)
                 : "b"(handle), "c"(count), "d"(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(data)))
                 : "cc", "memory");
}

inline void CloseFile(uint16_t handle) {
    uint16_t ax = 0x3E00;
    asm volatile("int $0x21" : "+a"(ax) : "b"(handle) : "cc", "memory");
}

}  // namespace dostest
