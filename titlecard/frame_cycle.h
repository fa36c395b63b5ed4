// One cycle of the highlight: the screens in ping-pong order, each held for four
// display frames.
#pragma once
#include <stdint.h>

const uint8_t FrameOrderLength = 11;
const uint8_t RetracesPerFrame = 4;

extern const uint8_t FrameOrder[FrameOrderLength];

// Copies screen `frame` to text memory, then waits out four retraces.
void ShowFrame(uint8_t frame);

// ShowFrame for every entry of FrameOrder, in order: 44 display frames.
void ShowCycle();
