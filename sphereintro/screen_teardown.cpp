// Giving the display back: the closing on page 0, text mode, the sign-off line,
// IRQ1 unmasked, and the one exit with return code 0.
#include "hw/dos.h"
#include "hw/keyboard.h"
#include "hw/vga.h"
#include "sphereintro/screen_bars.h"
#include "sphereintro/screen_setup.h"

namespace {

constexpr int SlideOutFrames = 81;
constexpr int ShrinkFrames = 80;
constexpr int FadeSteps = 9;
constexpr int BlackPauseFrames = 35;

// The top bar rises from rows 80-81 to 0-1; the bottom bar sinks from 318-319
// to 397-398, starting a frame later, so row 399 stays clear.
void ClosingBarsSlideOut() {
    for (uint16_t j = 0; j < SlideOutFrames; ++j) {
        hw::WaitRetrace();
        FillRowBackward(80 - j, 0xFF);
        FillRowBackward(82 - j, 0x00);
        FillRowForward(318 + j, 0xFF);
        FillRowForward(316 + j, 0x00);
    }
}

// The top bar goes from the right edge, the bottom bar from the left, a byte a frame.
void ClosingBarsShrink() {
    for (uint16_t i = 0; i < ShrinkFrames; ++i) {
        hw::WaitRetrace();
        hw::WriteDisplay(RowStart(0) + 79 - i, 0x00);
        hw::WriteDisplay(RowStart(1) + 79 - i, 0x00);
        hw::WriteDisplay(RowStart(398) + i, 0x00);
        hw::WriteDisplay(RowStart(397) + i, 0x00);
    }
}

// Background and border together: palette and overscan both show entry 0.
void ClosingFadeOut() {
    for (uint8_t i = 0; i < FadeSteps; ++i) {
        hw::WaitRetrace();
        hw::SetDacColour(0, static_cast<uint8_t>(FadeSteps - 1 - i), 0, 0);
    }
}

void ClosingPause() {
    for (int frame = 0; frame < BlackPauseFrames; ++frame) hw::WaitRetrace();
}

}  // namespace

void ScreenTeardown() {
    hw::SetDisplayStart(0);
    hw::WaitRetrace();
    hw::SetWritePlanes(BarPlanesMask);
    ClosingBarsSlideOut();
    ClosingBarsShrink();
    ClosingFadeOut();
    ClosingPause();
    hw::SetVideoMode(hw::VideoModeText80x25);
    hw::DosPrint(SignOffLine);
    hw::UnmaskKeyboardIrq();
    hw::DosExit(0);
}
