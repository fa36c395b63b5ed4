// The test builds' retrace wait, mode set and exit: the real operations, with the
// display frames counted and the frames the script names dumped. The state shown
// in frame n is dumped when the program next waits for a retrace, leaves a
// graphics mode, or ends, whichever comes first.
#include "hw/dos.h"
#include "hw/dos/bios.h"
#include "hw/dos/retrace.h"
#include "hw/vga.h"
#include "tests/dos/frame_script.h"

namespace dostest {

uint16_t CurrentFrame = 0;
uint16_t LatchedStart = 0;

}  // namespace dostest

namespace {

uint8_t video_mode = hw::VideoModeText80x25;
bool dumped = false;

void DumpCurrentFrame() {
    using dostest::CurrentFrame;
    if (CurrentFrame == 0 || dumped || !dostest::DumpFrames.Holds(CurrentFrame)) return;
    dostest::DumpFrame(CurrentFrame);
    dumped = true;
}

}  // namespace

namespace hw {

void WaitRetrace() {
    DumpCurrentFrame();
    dos::WaitRetraceStart();
    ++dostest::CurrentFrame;
    dumped = false;
    dostest::LatchedStart = static_cast<uint16_t>(ReadCrtc(CrtcStartAddressHigh) << 8 | ReadCrtc(CrtcStartAddressLow));
}

void SetVideoMode(uint8_t mode) {
    if (video_mode != VideoModeText80x25) DumpCurrentFrame();
    video_mode = mode;
    dos::BiosSetVideoMode(mode);
}

void LoadPaletteRegisters(const uint8_t* registers) { dos::BiosLoadPaletteRegisters(registers); }

void DosExit(uint8_t return_code) {
    DumpCurrentFrame();
    dos::DosTerminate(return_code);
}

}  // namespace hw
