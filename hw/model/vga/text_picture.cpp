#include "hw/model/vga/text_picture.h"

#include <algorithm>

#include "hw/model/vga/text_screen.h"
#include "hw/model/vga/vga.h"
#include "hw/model/vga/vga_font.h"

namespace hw::model {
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

TextPictureCache::TextPictureCache() : rgb_(size_t(TextPictureWidth) * TextPictureHeight * 3) {}

std::span<const uint8_t> TextPictureCache::Render(const Vga& vga, std::span<const uint8_t> memory) {
    std::array<Rgb8, 16> colours;
    for (int index = 0; index < 16; ++index) colours[size_t(index)] = TextColour(vga, index);
    auto same = [](const Rgb8& a, const Rgb8& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; };
    valid_ = valid_ && std::equal(colours.begin(), colours.end(), colours_.begin(), same);
    colours_ = colours;
    bool changed = !valid_;
    for (int row = 0; row < Rows; ++row) {
        CellSpan& drawn = drawn_[size_t(row)];
        drawn = {};
        for (int column = 0; column < Columns; ++column) {
            size_t cell = (size_t(row) * Columns + column) * 2;
            if (valid_ && memory[cell] == drawn_from_[cell] && memory[cell + 1] == drawn_from_[cell + 1]) continue;
            DrawCell(vga, memory[cell], memory[cell + 1], column * TextCellWidth, row * TextCellHeight, rgb_);
            drawn_from_[cell] = memory[cell];
            drawn_from_[cell + 1] = memory[cell + 1];
            if (drawn.empty()) drawn.first = column;
            drawn.last = column;
            changed = true;
        }
    }
    valid_ = true;
    if (changed) ++version_;
    return rgb_;
}

void DrawTextCursor(const Vga& vga, std::span<const uint8_t> memory, int row, int column, uint16_t shape,
                    std::span<uint8_t> rgb) {
    constexpr uint8_t CursorOffBit = 0x20;
    constexpr int LineMask = 0x1F;
    constexpr int CgaCellLines = 8;
    const int high = shape >> 8;
    if ((high & CursorOffBit) || row < 0 || row >= Rows || column < 0 || column >= Columns) return;
    int start = high & LineMask;
    int end = shape & LineMask;
    // The BIOS's cursor emulation: a shape given for the CGA's 8-line cells (0607h
    // after a mode set) is moved to the same place in the 16-line cell.
    if (start < CgaCellLines && end < CgaCellLines) {
        start = start * TextCellHeight / CgaCellLines + (start >= CgaCellLines / 2 ? 1 : 0);
        end = end * TextCellHeight / CgaCellLines + (end >= CgaCellLines / 2 ? 0 : 1);
    }
    const Rgb8 colour = TextColour(vga, memory[(size_t(row) * Columns + column) * 2 + 1] & ForegroundMask);
    for (int y = start; y <= end && y < TextCellHeight; ++y) {
        uint8_t* pixel = &rgb[(size_t(row * TextCellHeight + y) * TextPictureWidth + column * TextCellWidth) * 3];
        for (int x = 0; x < TextCellWidth; ++x, pixel += 3) {
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
        }
    }
}

}  // namespace hw::model
