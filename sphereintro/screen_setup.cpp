// Taking over the display: IRQ1 masked, 640x400 in four planes, the font unpacked,
// then the opening on page 0 (the page on screen), one step after each retrace.
#include "sphereintro/screen_setup.h"

#include "hw/keyboard.h"
#include "hw/vga.h"
#include "sphereintro/glyphs.h"
#include "sphereintro/packed_font.h"
#include "sphereintro/screen_bars.h"
#include "sphereintro/unpack.h"

namespace {

constexpr int BlackPauseFrames = 35;
constexpr int FadeSteps = 9;
constexpr int BarFrames = 80;
constexpr int DacBytes = 48;  // entries 0 to 15, red, green, blue

void BlackenDac() {
    hw::SetDacWriteIndex(0);
    for (int i = 0; i < DacBytes; ++i) hw::WriteDacData(0);
}

void LoadDacTable() {
    hw::SetDacWriteIndex(0);
    for (int i = 0; i < DacBytes; ++i) hw::WriteDacData(DacTable[i]);
}

void OpeningPause() {
    for (int frame = 0; frame < BlackPauseFrames; ++frame) hw::WaitRetrace();
}

void OpeningFadeIn() {
    for (uint8_t red = 0; red < FadeSteps; ++red) {
        hw::WaitRetrace();
        hw::SetDacColour(0, red, 0, 0);
    }
    hw::WaitRetrace();
    LoadDacTable();
}

// Top bar from the left edge, bottom bar from the right edge, a byte a frame.
void OpeningBarsGrow() {
    for (uint16_t i = 0; i < BarFrames; ++i) {
        hw::WaitRetrace();
        hw::WriteDisplay(RowStart(0) + i, 0xFF);
        hw::WriteDisplay(RowStart(1) + i, 0xFF);
        hw::WriteDisplay(RowStart(399) + 79 - i, 0xFF);
        hw::WriteDisplay(RowStart(398) + 79 - i, 0xFF);
    }
}

// Each bar moves one row inward a frame: the outer row cleared, the inner set.
void OpeningBarsSlideIn() {
    for (uint16_t j = 0; j < BarFrames; ++j) {
        hw::WaitRetrace();
        FillRowForward(j, 0x00);
        FillRowForward(j + 2, 0xFF);
        FillRowBackward(399 - j, 0x00);
        FillRowBackward(397 - j, 0xFF);
    }
}

// The page at 32000 gets the bars at rest in one go, top bar first; it is not on
// screen yet.
void BarsOnSecondPage() {
    for (uint16_t i = 0; i < 2 * RowBytes; ++i) hw::WriteDisplay(SecondPage + RowStart(TopBarRow) + i, 0xFF);
    for (uint16_t i = 0; i < 2 * RowBytes; ++i) hw::WriteDisplay(SecondPage + RowStart(BottomBarRow) + i, 0xFF);
}

}  // namespace

void ScreenSetup() {
    hw::MaskKeyboardIrq();
    hw::SetVideoMode(hw::VideoModeGraphics640x200);
    // Each row of display memory shown once: 400 lines.
    hw::WriteCrtc(hw::CrtcMaxScanLine,
                  hw::ReadCrtc(hw::CrtcMaxScanLine) & static_cast<uint8_t>(~hw::ScanDoubling.mask()));
    hw::LoadPaletteRegisters(PaletteTable);
    BlackenDac();
    UnpackBlock(PackedBlock, PackedBlockSize, FontStrip, FontStripSize);
    BuildGlyphMap();
    for (int i = 0; i < FontStripSize; ++i) BlankGlyph[i] = 0;
    hw::SetWritePlanes(BarPlanesMask);
    OpeningPause();
    OpeningFadeIn();
    OpeningBarsGrow();
    OpeningBarsSlideIn();
    BarsOnSecondPage();
}
