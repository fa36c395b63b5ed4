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

namespace host {

inline constexpr int TextCellWidth = 9;
inline constexpr int TextCellHeight = 16;
inline constexpr int TextPictureWidth = 80 * TextCellWidth;
inline constexpr int TextPictureHeight = 25 * TextCellHeight;

struct Rgb8 {
    uint8_t red, green, blue;
};

// The colours of attributes 0 to 15 as mode 03h programs the DAC (6-bit 00h, 15h, 2Ah,
// 3Fh; colour 6 is brown, 2Ah 15h 00h), scaled to 8 bits as (v * 255 + 31) / 63.
Rgb8 TextColour(int index);

// Draws 4000 bytes of text memory (character, attribute; 160 bytes a row) into
// `rgb`: TextPictureWidth * TextPictureHeight * 3 bytes, rows top to bottom.
void RenderTextScreen(std::span<const uint8_t> memory, std::span<uint8_t> rgb);

// The text screen's picture for a viewer that takes every frame: only the cells
// whose character or attribute changed since the last picture are drawn again.
class TextPictureCache {
public:
    TextPictureCache();
    std::span<const uint8_t> Render(std::span<const uint8_t> memory);

private:
    std::vector<uint8_t> rgb_;
    std::array<uint8_t, (TextPictureWidth / TextCellWidth) * (TextPictureHeight / TextCellHeight) * 2> drawn_from_{};
    bool valid_ = false;
};

// Draws the cursor of shape `shape` (INT 10h AH=01h: start line in the high byte,
// bit 5 of it hides the cursor; end line in the low byte) into the cell at `row`,
// `column` of a picture drawn by RenderTextScreen, in the cell's foreground colour.
void DrawTextCursor(std::span<const uint8_t> memory, int row, int column, uint16_t shape, std::span<uint8_t> rgb);

}  // namespace host
