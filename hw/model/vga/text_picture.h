// The picture of the colour text screen as a VGA draws it in mode 03h: 80x25 cells of
// 9x16 pixels, 720x400 in all, in the 16 text colours.
//
// The attribute's bit 7 is ignored: after mode 03h a VGA treats it as blink, not as
// background intensity, and a still picture shows blinking cells in their on phase;
// backgrounds thus come from the 8 dark colours. The cursor is not drawn.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "hw/model/vga/text_screen.h"
#include "hw/model/vga/vga.h"

namespace hw::model {

inline constexpr int TextCellWidth = 9;
inline constexpr int TextCellHeight = 16;
inline constexpr int TextPictureWidth = TextScreen::Columns * TextCellWidth;
inline constexpr int TextPictureHeight = TextScreen::Rows * TextCellHeight;

struct Rgb8 {
    uint8_t red, green, blue;
};

// The colour of attribute colour 0 to 15 on `vga`: its DAC entry through the palette
// registers, scaled to 8 bits as (v * 255 + 31) / 63. After mode 03h these are the 16
// text colours (6-bit 00h, 15h, 2Ah, 3Fh; colour 6 is brown, 2Ah 15h 00h).
Rgb8 TextColour(const Vga& vga, int index);

// Draws 4000 bytes of text memory (character, attribute; 160 bytes a row) into
// `rgb` in the colours of `vga`: TextPictureWidth * TextPictureHeight * 3 bytes,
// rows top to bottom.
void RenderTextScreen(const Vga& vga, std::span<const uint8_t> memory, std::span<uint8_t> rgb);

// Columns `first` to `last` of a text row; none when first > last.
struct CellSpan {
    int first = 0;
    int last = -1;
    bool empty() const { return first > last; }
};

// The text screen's picture for a viewer that takes every frame: only the cells
// whose character or attribute changed since the last picture are drawn again
// (all of them when a text colour changed).
class TextPictureCache {
public:
    TextPictureCache();
    // The same picture as RenderTextScreen.
    std::span<const uint8_t> Render(const Vga& vga, std::span<const uint8_t> memory);
    // Changes whenever Render changes the picture (from 1 on, after the first).
    uint64_t version() const { return version_; }
    // The cells the last Render drew, a span of columns a row: the only places
    // where its picture can differ from the version before.
    const std::array<CellSpan, TextScreen::Rows>& drawn() const { return drawn_; }

private:
    std::vector<uint8_t> rgb_;
    std::array<CellSpan, TextScreen::Rows> drawn_{};
    std::array<uint8_t, TextScreen::Bytes> drawn_from_{};
    std::array<Rgb8, 16> colours_{};
    bool valid_ = false;
    uint64_t version_ = 0;
};

// Draws the cursor of shape `shape` (INT 10h AH=01h: start line in the high byte,
// bit 5 of it hides the cursor; end line in the low byte) into the cell at `row`,
// `column` of a picture drawn by RenderTextScreen, in the cell's foreground colour.
void DrawTextCursor(const Vga& vga, std::span<const uint8_t> memory, int row, int column, uint16_t shape,
                    std::span<uint8_t> rgb);

// The VGA blinks the cursor on for 8 display frames and off for 8: whether it is
// shown `frames` frames after it began blinking.
inline constexpr uint64_t CursorBlinkFrames = 8;
inline bool CursorShownAfter(uint64_t frames) { return frames / CursorBlinkFrames % 2 == 0; }

}  // namespace hw::model
