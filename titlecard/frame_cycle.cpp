#include "titlecard/frame_cycle.h"

#include "hw/text.h"
#include "hw/vga.h"
#include "titlecard/frame_set.h"

// Right, back, and a rest at the left end: screen 0 ends one cycle and opens the next.
const uint8_t FrameOrder[FrameOrderLength] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0};

void ShowFrame(uint8_t frame) {
    // The whole screen in one block move, although only the highlight's attributes change:
    // the copy lands right after a retrace, well inside the frame's time.
    hw::WriteTextMemory(0, FrameSet[frame], FrameBytes);
    for (uint8_t wait = 0; wait < RetracesPerFrame; ++wait) hw::WaitRetrace();
}

void ShowCycle() {
    for (uint8_t step = 0; step < FrameOrderLength; ++step) ShowFrame(FrameOrder[step]);
}
