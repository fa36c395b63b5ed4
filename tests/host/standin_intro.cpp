// A small program in place of the intro, with a known picture in every frame, so
// that the frame model and the options can be checked without the intro itself:
// before retrace k it sets the display start to k * 80, after it DAC entry 0 to
// (k, 0, 0) and byte k * 80 + k of all four planes to FFh. It ends after frame 10,
// or after the frame whose keyboard poll reads the ESC make code.
#include "hw/dos.h"
#include "hw/keyboard.h"
#include "hw/vga.h"
#include "sphereintro/entry.h"

void IntroMain() {
    static const uint8_t Identity[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
    hw::MaskKeyboardIrq();
    hw::SetVideoMode(0x0E);
    hw::WriteCrtc(0x09, hw::ReadCrtc(0x09) & 0x7F);
    hw::LoadPaletteRegisters(Identity);
    hw::SetWritePlanes(0x0F);
    for (uint16_t k = 1; k <= 10; ++k) {
        hw::SetDisplayStart(uint16_t(k * 80));
        hw::WaitRetrace();
        hw::SetDacColour(0, uint8_t(k), 0, 0);
        hw::WriteDisplay(uint16_t(k * 80 + k), 0xFF);
        if (hw::ReadScanCode() == 0x01) break;
    }
    hw::SetVideoMode(0x03);
    hw::DosPrint("[stand-in]\r\n$");
    hw::UnmaskKeyboardIrq();
    hw::DosExit(0);
}
