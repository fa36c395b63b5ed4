#include "hw/model/vga/text_screen.h"

#include <algorithm>

#include "hw/model/run_control.h"

namespace hw::model {
namespace {

constexpr uint8_t Space = 0x20;
constexpr uint8_t LightGreyOnBlack = 0x07;
constexpr int RowBytes = TextScreen::Columns * 2;

constexpr char Bell = 0x07;
constexpr char Backspace = 0x08;
constexpr char LineFeed = 0x0A;
constexpr char CarriageReturn = 0x0D;

}  // namespace

void TextScreen::SetMode03() {
    for (int cell = 0; cell < Columns * Rows; ++cell) {
        memory[cell * 2] = Space;
        memory[cell * 2 + 1] = LightGreyOnBlack;
    }
    cursor_shape = DefaultCursorShape;
    cursor_row = 0;
    cursor_column = 0;
}

void TextScreen::Write(std::string_view text) {
    auto next_line = [this] {
        if (++cursor_row < Rows) return;
        cursor_row = Rows - 1;
        std::copy(memory.begin() + RowBytes, memory.end(), memory.begin());
        for (int column = 0; column < Columns; ++column) {
            memory[Bytes - RowBytes + column * 2] = Space;
            memory[Bytes - RowBytes + column * 2 + 1] = LightGreyOnBlack;
        }
    };
    for (char c : text) {
        switch (c) {
            case Bell:
                break;
            case Backspace:
                cursor_column = std::max(0, cursor_column - 1);
                break;
            case CarriageReturn:
                cursor_column = 0;
                break;
            case LineFeed:
                next_line();
                break;
            default:
                // The teletype writes the character only; the cell keeps its attribute.
                memory[(cursor_row * Columns + cursor_column) * 2] = static_cast<uint8_t>(c);
                if (++cursor_column == Columns) {
                    cursor_column = 0;
                    next_line();
                }
        }
    }
}

TextScreen& TheTextScreen() {
    static TextScreen screen;
    return screen;
}

void PrintDosTextOnTextScreen() {
    AddConsoleSink([](std::string_view text) { TheTextScreen().Write(text); });
}

}  // namespace hw::model
