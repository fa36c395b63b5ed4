// One iteration a display frame. The start address is set to the page drawn in
// the previous frame before the retrace wait, so the CRTC latches it as the
// retrace begins; only then is the other page, no longer shown, drawn.
#include "sphereintro/frame_loop.h"

#include "hw/keyboard.h"
#include "hw/vga.h"
#include "sphereintro/dots.h"
#include "sphereintro/loop_state.h"
#include "sphereintro/page_layout.h"
#include "sphereintro/sphere.h"
#include "sphereintro/text_pages.h"

uint16_t AngleZ = 64;
uint16_t AngleY = 0;
uint16_t AngleX = 0;
uint16_t PageOffset = SecondPage;
int16_t CentreY = 0;
uint8_t FlyInCount = 200;
uint8_t FlyOutCount = 200;
uint8_t Phase = Running;

namespace {

constexpr uint16_t AngleMask = 0x3FF;      // 1024 steps to a full turn
constexpr uint16_t PageFlip = SecondPage;  // XOR swaps the two page offsets

// The keyboard interrupt is masked, so port 60h is the only way to see a key.
void PollEscape() {
    if (hw::ReadScanCode() == hw::EscMakeCode && Phase == Running) Phase = ExitRequested;
}

}  // namespace

void TurnSphere() {
    AngleZ = (AngleZ + 1) & AngleMask;
    AngleY = (AngleY + 2) & AngleMask;
    AngleX = (AngleX + 3) & AngleMask;
    LoadRotation();
    TransformSphere(SphereModel);
}

bool PhaseStep() {
    if (FlyInCount != 0) {
        --FlyInCount;
        ++CentreY;
    } else if (Phase == FlyingOut) {
        if (--FlyOutCount == 0) return false;
        ++CentreY;
    } else if (HoldCount != 0) {
        EraseGlyph();
        if (--HoldCount == 0 && Phase == ExitRequested) Phase = FlyingOut;
    } else {
        WriteGlyph();
    }
    return true;
}

bool RunFrame() {
    TurnSphere();
    hw::SetDisplayStart(PageOffset);
    hw::WaitRetrace();
    if (!PhaseStep()) return false;
    PageOffset ^= PageFlip;
    RedrawDots(EraseListOfPage(PageOffset));
    PollEscape();
    return true;
}

void FrameLoop() {
    while (RunFrame()) {}
}
