// The colour text screen drawn on a character terminal with ANSI escape sequences:
// each cell's character as the Unicode look-alike of its code page 437 glyph, its
// attribute as SGR colours (the 16 text colours as 24-bit RGB where the terminal can
// show them, else the terminal's own 16-colour palette). The card sits in the middle
// of a larger terminal on black; a terminal smaller than 80x25 gets a message that
// says so instead, worded and wrapped to be read whole down to 20x3.
//
// It remembers what the terminal shows, so each frame sends only the cells that
// changed (the card's highlight: eight attributes a step).
//
// Use:
//     TerminalCanvas canvas(TerminalCanvas::Colours::TrueColour);
//     canvas.Resize(rows, columns);                // at the start and after every SIGWINCH
//     write(fd, canvas.Paint(memory, palette));    // once a display frame
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "hw/model/vga/text_picture.h"

namespace front {

class TerminalCanvas {
public:
    static constexpr int Columns = 80;
    static constexpr int Rows = 25;
    static constexpr int Cells = Columns * Rows;

    enum class Colours { Palette16, TrueColour };
    // The RGB of attribute colours 0 to 15, as the VGA's DAC holds them (TextColour).
    using Palette = std::array<hw::model::Rgb8, 16>;

    explicit TerminalCanvas(Colours colours) : colours_(colours) {}

    // The terminal's size; the next Paint clears it and draws everything anew.
    void Resize(int rows, int columns);

    // The bytes that bring the terminal from what it shows to `memory` (4000 bytes of
    // text memory: character, attribute; 160 bytes a row) in `palette`'s colours (in
    // 24-bit colour; a new palette redraws everything). Empty when nothing changed.
    std::string Paint(std::span<const uint8_t, Cells * 2> memory, const Palette& palette);

    bool fits() const { return rows_ >= Rows && columns_ >= Columns; }

    // Which of COLORTERM's values ("truecolor", "24bit") promise 24-bit colour.
    static Colours ColoursFor(const char* colorterm);

private:
    struct Cell {
        uint8_t character = 0x20;
        uint8_t attribute = 0x07;
    };
    std::string Redraw();
    std::string TooSmallMessage() const;
    void PutCell(std::string& out, int row, int column, Cell cell);
    void PutColours(std::string& out, uint8_t attribute, bool background_only);
    static bool LooksSame(Cell a, Cell b);

    Colours colours_;
    Palette palette_{};
    int rows_ = Rows;
    int columns_ = Columns;
    int top_ = 0;  // the terminal row and column (from 0) of the card's top left cell
    int left_ = 0;
    bool redraw_ = true;
    bool message_shown_ = false;
    std::array<Cell, Cells> shown_{};
    // What the terminal will do with the next character: where it lands (-1: not
    // known) and in which colours (-1: not known).
    int cursor_row_ = -1;
    int cursor_column_ = -1;
    int foreground_ = -1;
    int background_ = -1;
};

}  // namespace front
