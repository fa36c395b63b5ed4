// Colour text memory at B800h and the cursor shape.
#include "hw/dos/bios.h"
#include "hw/dos/far_memory.h"
#include "hw/text.h"

namespace hw {

// A screen of cells is one REP MOVSW of 2000 words.
void WriteTextMemory(uint16_t offset, const uint8_t* source, uint16_t count) { dos::CopyToText(offset, source, count); }

void SetCursorShape(uint16_t shape) { dos::BiosSetCursorShape(shape); }

}  // namespace hw
