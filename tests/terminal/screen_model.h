// A model of the terminals and viewers the card is drawn for, for the tests: it
// reads a byte stream of characters and escape sequences and keeps the cells it
// would show, each with its character and its colours as VGA colour numbers.
//
// Two readers: a terminal (UTF-8, cursor positioning, clears, SGR with the 16 colours
// or 24-bit RGB, no autowrap) and an ANSI.SYS art viewer (code page 437 bytes, CR LF,
// SGR 0, 1, 5, 30-37, 40-47, wrapping at 80 columns, stopping at the EOF 1Ah).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ModelCell {
    char32_t character = U' ';  // the terminal's character; the viewer's CP437 byte
    int foreground = 7;         // 0-15
    int background = 0;         // 0-7
    bool blink = false;
    bool written = false;  // drawn since the model began
};

class ScreenModel {
public:
    ScreenModel(int rows, int columns);

    // Reads a terminal's stream; counts every cell it draws in cells_drawn.
    void ReadTerminal(std::string_view bytes);
    // Reads an ANSI art file from its start to the EOF character.
    void ReadAnsiArt(std::string_view bytes);

    const ModelCell& at(int row, int column) const { return cells_[size_t(row) * columns_ + column]; }
    int cells_drawn = 0;
    bool cleared = false;  // the stream cleared the screen
    int rows() const { return rows_; }
    int columns() const { return columns_; }

private:
    // Applies one SGR list; `art` selects ANSI.SYS's meanings (1 bright, 5 blink).
    void Rendition(const std::vector<int>& params, bool art);
    void Put(char32_t character);
    void Clear();

    int rows_, columns_;
    std::vector<ModelCell> cells_;
    int row_ = 0, column_ = 0;
    ModelCell pen_;
    bool bright_ = false;
};
