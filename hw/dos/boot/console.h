// The loader's output: the BIOS's teletype (INT 10h AH=0Eh), which writes at the
// cursor and scrolls, and a copy of each character at port E9h, where QEMU's
// and Bochs's debug consoles collect it (no PC device answers there).
#pragma once
#include <stdint.h>

namespace boot {

// The screen and port E9h.
void Put(char c);
void PutText(const char* text);

// Port E9h alone: what the loader says to a test, not to the person at the PC.
void Log(const char* text);
void LogDecimal(uint16_t value);
void LogHexByte(uint8_t value);

}  // namespace boot
