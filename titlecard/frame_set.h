// The prepared screens of the title card: six copies of the card, 4000 bytes each
// (80x25 cells of character and attribute, in display order), which differ only in
// the attributes of the highlight window on the board's name.
#pragma once
#include <stdint.h>

const uint16_t FrameCount = 6;
const uint16_t FrameBytes = 4000;

extern const uint8_t FrameSet[FrameCount][FrameBytes];
