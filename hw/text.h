// Colour text mode: text memory at B800h, the cursor shape and the BIOS key buffer.
#pragma once
#include <stdint.h>

namespace hw {

// A block move of `count` bytes to B800h:offset.
void WriteTextMemory(uint16_t offset, const uint8_t* source, uint16_t count);

// INT 10h AH=01h, CX = shape (start line in CH, end line in CL).
void SetCursorShape(uint16_t shape);

// INT 16h AH=01h: whether a key waits (zero flag clear); the key stays in the buffer.
bool KeyWaiting();

// INT 16h AH=00h: reads and removes the waiting key (scan code in AH, character in AL).
uint16_t ReadKey();

}  // namespace hw
