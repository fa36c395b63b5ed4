#include "output/ansi_art.h"

#include "hw/model/vga/text_attribute.h"

namespace output {

namespace {

constexpr int Columns = 80;
constexpr int Rows = 25;

// A blank cell on black shows nothing: rows end before such cells.
bool ShowsNothing(uint8_t character, uint8_t attribute) {
    return hw::model::BlankGlyph(character) && hw::model::BackgroundOf(attribute) == 0;
}

uint8_t StoredCharacter(uint8_t character) {
    switch (character) {
        case 0x00:
        case 0x07:
        case 0x08:
        case 0x09:
        case 0x0A:
        case 0x0D:
        case 0x1A:
        case 0x1B:
            return ' ';
        default:
            return character;
    }
}

// What ANSI.SYS draws with; ESC[0m sets light grey on black, nothing bright or blinking.
struct Rendition {
    int foreground = 7;  // 0-7
    int background = 0;  // 0-7
    bool bright = false;
    bool blink = false;
};

class ArtWriter {
public:
    std::string out = "\x1b[0m";

    void Cell(uint8_t character, uint8_t attribute) {
        Rendition want{hw::model::ForegroundOf(attribute) & 7, hw::model::BackgroundOf(attribute), (attribute & 8) != 0,
                       hw::model::BlinkOf(attribute)};
        if (hw::model::BlankGlyph(character)) {  // only the background shows
            want.foreground = now_.foreground;
            want.bright = now_.bright;
            want.blink = now_.blink;
        }
        SetRendition(want);
        out += char(StoredCharacter(character));
    }

    void End() { out += "\x1b[0m"; }

private:
    // ANSI.SYS turns bright and blink off only with a reset, which sets everything.
    void SetRendition(const Rendition& want) {
        std::string codes;
        auto add = [&codes](int code) {
            if (!codes.empty()) codes += ';';
            codes += std::to_string(code);
        };
        if ((now_.bright && !want.bright) || (now_.blink && !want.blink)) {
            add(0);
            now_ = Rendition{};
        }
        if (want.bright && !now_.bright) add(1);
        if (want.blink && !now_.blink) add(5);
        if (want.foreground != now_.foreground) add(30 + hw::model::AnsiColourOf(want.foreground));
        if (want.background != now_.background) add(40 + hw::model::AnsiColourOf(want.background));
        now_ = want;
        if (!codes.empty()) out += "\x1b[" + codes + "m";
    }

    Rendition now_;
};

}  // namespace

std::string AnsiArt(std::span<const uint8_t, TextScreenBytes> memory) {
    ArtWriter writer;
    for (int row = 0; row < Rows; ++row) {
        const uint8_t* cells = &memory[size_t(row) * Columns * 2];
        int end = Columns;
        while (end > 0 && ShowsNothing(cells[(end - 1) * 2], cells[(end - 1) * 2 + 1])) --end;
        for (int column = 0; column < end; ++column) writer.Cell(cells[column * 2], cells[column * 2 + 1]);
        if (end < Columns && row + 1 < Rows) writer.out += "\r\n";
    }
    writer.End();
    return writer.out;
}

std::string AnsiArtFile(std::span<const uint8_t, TextScreenBytes> memory, SauceFields sauce) {
    std::string art = AnsiArt(memory);
    sauce.file_size = uint32_t(art.size());
    sauce.columns = Columns;
    sauce.lines = Rows;
    return art + SauceTrailer(sauce);
}

}  // namespace output
