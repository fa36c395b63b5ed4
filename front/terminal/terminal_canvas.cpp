#include "front/terminal/terminal_canvas.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "front/terminal/cp437_unicode.h"
#include "hw/model/vga/text_attribute.h"

namespace front {

namespace {

constexpr const char* Csi = "\x1b[";

void PutNumber(std::string& out, int value) { out += std::to_string(value); }

void PutRgb(std::string& out, hw::model::Rgb8 rgb) {
    out += ";2;";
    PutNumber(out, rgb.red);
    out += ';';
    PutNumber(out, rgb.green);
    out += ';';
    PutNumber(out, rgb.blue);
}

// `text` broken into lines of at most `width` characters at its spaces (a word
// longer than a line is cut where the line ends).
std::vector<std::string> WrapWords(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = std::min(text.find(' ', at), text.size());
        std::string word = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.size() + 1 + word.size() > size_t(width)) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        for (; line.size() > size_t(width); line.erase(0, size_t(width))) lines.push_back(line.substr(0, size_t(width)));
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

TerminalCanvas::Colours TerminalCanvas::ColoursFor(const char* colorterm) {
    if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return Colours::TrueColour;
    return Colours::Palette16;
}

void TerminalCanvas::Resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    top_ = (rows - Rows) / 2;
    left_ = (columns - Columns) / 2;
    redraw_ = true;
    message_shown_ = false;
}

std::string TerminalCanvas::Paint(std::span<const uint8_t, Cells * 2> memory, const Palette& palette) {
    if (!fits()) {
        if (message_shown_) return {};
        message_shown_ = true;
        return TooSmallMessage();
    }
    auto same = [](const hw::model::Rgb8& a, const hw::model::Rgb8& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    };
    if (colours_ == Colours::TrueColour && !std::equal(palette.begin(), palette.end(), palette_.begin(), same)) {
        palette_ = palette;
        redraw_ = true;
    }
    std::string out;
    if (redraw_) out = Redraw();
    for (int cell = 0; cell < Cells; ++cell) {
        Cell now{memory[cell * 2], memory[cell * 2 + 1]};
        if (LooksSame(now, shown_[cell])) continue;
        PutCell(out, cell / Columns, cell % Columns, now);
        shown_[cell] = now;
    }
    return out;
}

// Clears the terminal to black: the card's blank cells need no drawing after it.
std::string TerminalCanvas::Redraw() {
    redraw_ = false;
    std::string out = std::string(Csi) + "0m";
    foreground_ = background_ = -1;
    PutColours(out, 0x00, true);
    out += Csi;
    out += "2J";
    shown_.fill(Cell{0x20, 0x00});
    cursor_row_ = cursor_column_ = -1;
    return out;
}

// The longest of the texts that fits the terminal, wrapped at its width; the
// shortest is read whole down to 20x3.
std::string TerminalCanvas::TooSmallMessage() const {
    const std::string size = std::to_string(columns_) + "x" + std::to_string(rows_);
    const std::string texts[] = {
        "The title card needs a terminal of at least 80x25; this one is " + size + ". Make it larger to see the card.",
        "The title card needs 80x25; this terminal is " + size + ".",
        "Needs 80x25; this is " + size + ".",
    };
    const int width = std::max(columns_, 1);
    std::vector<std::string> lines;
    for (const std::string& text : texts) {
        lines = WrapWords(text, width);
        if (lines.size() <= size_t(std::max(rows_, 1))) break;
    }
    std::string out = std::string(Csi) + "0m" + Csi + "2J";
    for (size_t row = 0; row < lines.size() && row < size_t(std::max(rows_, 1)); ++row) {
        out += Csi;
        PutNumber(out, int(row) + 1);
        out += ";1H" + lines[row];
    }
    return out;
}

// Two cells look the same when their glyphs and the colours those glyphs show agree:
// a blank cell shows only its background.
bool TerminalCanvas::LooksSame(Cell a, Cell b) {
    if (hw::model::BackgroundOf(a.attribute) != hw::model::BackgroundOf(b.attribute)) return false;
    if (hw::model::BlankGlyph(a.character) && hw::model::BlankGlyph(b.character)) return true;
    return a.character == b.character && hw::model::ForegroundOf(a.attribute) == hw::model::ForegroundOf(b.attribute);
}

void TerminalCanvas::PutCell(std::string& out, int row, int column, Cell cell) {
    if (row != cursor_row_ || column != cursor_column_) {
        out += Csi;
        PutNumber(out, top_ + row + 1);
        out += ';';
        PutNumber(out, left_ + column + 1);
        out += 'H';
    }
    PutColours(out, cell.attribute, hw::model::BlankGlyph(cell.character));
    out += Cp437Utf8(cell.character);
    cursor_row_ = row;
    // With autowrap off the cursor stays in the last column after writing there.
    cursor_column_ = left_ + column + 1 < columns_ ? column + 1 : -1;
}

void TerminalCanvas::PutColours(std::string& out, uint8_t attribute, bool background_only) {
    int foreground = hw::model::ForegroundOf(attribute), background = hw::model::BackgroundOf(attribute);
    bool set_foreground = !background_only && foreground != foreground_;
    bool set_background = background != background_;
    if (!set_foreground && !set_background) return;
    out += Csi;
    if (set_foreground) {
        if (colours_ == Colours::TrueColour) {
            out += "38";
            PutRgb(out, palette_[foreground]);
        } else {
            PutNumber(out, (foreground & 8 ? 90 : 30) + hw::model::AnsiColourOf(foreground));
        }
        foreground_ = foreground;
    }
    if (set_background) {
        if (set_foreground) out += ';';
        if (colours_ == Colours::TrueColour) {
            out += "48";
            PutRgb(out, palette_[background]);
        } else {
            PutNumber(out, 40 + hw::model::AnsiColourOf(background));
        }
        background_ = background;
    }
    out += 'm';
}

}  // namespace front
