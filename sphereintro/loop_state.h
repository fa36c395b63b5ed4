// The state that paces the show: owned by the frame loop (frame_loop.cpp), which
// alone writes it, and read by the parts the loop calls: the sphere's transform
// (the angles, CentreY), the dot plotter (PageOffset) and the text eraser (Phase).
#pragma once
#include <stdint.h>

// Exit state of the show; it only ever moves forward.
enum : uint8_t { Running = 0, ExitRequested = 1, FlyingOut = 2 };

extern uint16_t AngleZ;      // 0..1023, +1 a frame: turn in the x-y plane
extern uint16_t AngleY;      // 0..1023, +2 a frame: turn in the x-z plane
extern uint16_t AngleX;      // 0..1023, +3 a frame: turn in the y-z plane
extern uint16_t PageOffset;  // 0 or 32000: the page this frame draws
extern int16_t CentreY;      // screen row of the sphere's centre
extern uint8_t FlyInCount;   // frames left of the entry descent
extern uint8_t FlyOutCount;  // frames left of the exit descent
extern uint8_t Phase;        // Running, ExitRequested or FlyingOut
