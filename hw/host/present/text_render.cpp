#include "hw/host/present/text_render.h"

#include "hw/host/present/vga_font.h"
#include "hw/host/vga/text_screen.h"
#include "hw/host/vga/vga.h"

namespace host {
namespace {

constexpr int Columns = TextScreen::Columns;
constexpr int Rows = TextScreen::Rows;

// The attribute controller's line-graphics mode (on after mode 03h): for the box-drawing
// codes C0h to DFh the ninth pixel column repeats the eighth, so horizontal lines join;
// every other code gets background there.
constexpr uint8_t FirstLineGraphicsCode = 0xC0;
constexpr uint8_t LastLineGraphicsCode = 0xDF;

constexpr uint8_t ForegroundMask = 0x0F;
constexpr uint8_t BackgroundMask = 0x07;  // bit 7 of the attribute is blink, not intensity

void DrawCell(const Vga& vga, uint8_t character, uint8_t attribute, int cell_x, int cell_y, std::span<uint8_t> rgb) {
    const Rgb8 foreground = TextColour(vga, attribute & ForegroundMask);
    const Rgb8 background = TextColour(vga, (attribute >> 4) & BackgroundMask);
    const bool ninth_repeats = character >= FirstLineGraphicsCode && character <= LastLineGraphicsCode;
    for (int y = 0; y < TextCellHeight; ++y) {
        const uint8_t bits = VgaFont8x16[character][y];
        uint8_t* pixel = &rgb[(size_t(cell_y + y) * TextPictureWidth + cell_x) * 3];
        for (int x = 0; x < TextCellWidth; ++x, pixel += 3) {
            bool on = x < 8 ? (bits >> (7 - x)) & 1 : ninth_repeats && (bits & 1);
            const Rgb8& colour = on ? foreground : background;
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
        }
    }
}

}  // namespace

Rgb8 TextColour(const Vga& vga, int index) {
    Rgb6 dac = vga.dac(vga.DacEntryOf(uint8_t(index & ForegroundMask)));
    return {Dac6To8(dac.red), Dac6To8(dac.green), Dac6To8(dac.blue)};
}

void RenderTextScreen(const Vga& vga, std::span<const uint8_t> memory, std::span<uint8_t> rgb) {
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            size_t cell = (size_t(row) * Columns + column) * 2;
            DrawCell(vga, memory[cell], memory[cell + 1], column * TextCellWidth, row * TextCellHeight, rgb);
        }
}

}  // namespace host
