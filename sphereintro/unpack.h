// The font strip unpacker: a 16-bit length, then variable-width LZW codes with an
// explicit widening code (the escape: all ones in the current width).
#pragma once
#include <stdint.h>

// Unpacks `block` (`block_size` bytes: the declared length, then the code stream)
// into `output`. Reads nothing outside the block and its own work area and writes
// nothing outside `output_size` bytes of `output`, whatever the stream holds.
void UnpackBlock(const uint8_t* block, uint16_t block_size, uint8_t* output, uint16_t output_size);
