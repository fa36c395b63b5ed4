// The colour text screen of mode 03h: 80x25 cells at B800h (character, then
// attribute), and the cursor shape that INT 10h AH=01h sets.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace hw::model {

class TextScreen {
public:
    static constexpr int Columns = 80;
    static constexpr int Rows = 25;
    static constexpr int Bytes = Columns * Rows * 2;
    static constexpr uint16_t DefaultCursorShape = 0x0607;

    // What mode 03h does: every cell a space on light grey (07h), cursor 0607h at 0,0.
    void SetMode03();

    // What DOS's print does through the BIOS teletype: characters land at the cursor,
    // which advances and wraps; CR returns, LF moves down, BS steps back, BEL sounds
    // no bell here; below the last row the screen scrolls up one row.
    void Write(std::string_view text);

    std::array<uint8_t, Bytes> memory{};
    uint16_t cursor_shape = DefaultCursorShape;
    int cursor_row = 0;
    int cursor_column = 0;
};

// The one text screen of this process.
TextScreen& TheTextScreen();

// From now on, text that DOS prints also appears on the text screen, as the BIOS
// teletype writes it. A main calls this once.
void PrintDosTextOnTextScreen();

}  // namespace hw::model
