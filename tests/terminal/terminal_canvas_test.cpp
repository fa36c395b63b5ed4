// The card on a terminal: what the canvas sends, read back by a model terminal, shows
// the screen cell for cell, and after the first frame only the cells that change are sent.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>

#include "front/terminal/cp437_unicode.h"
#include "front/terminal/terminal_canvas.h"
#include "hw/model/vga/text_picture.h"
#include "hw/model/vga/vga.h"
#include "hw/vga.h"
#include "tests/terminal/screen_model.h"
#include "titlecard/frame_set.h"

namespace {

using front::TerminalCanvas;
using Screen = std::span<const uint8_t, front::TerminalCanvas::Cells * 2>;

Screen Card(int frame) { return Screen(FrameSet[frame], front::TerminalCanvas::Cells * 2); }

// The colours of mode 03h, as the VGA model's DAC holds them after the mode set.
const front::TerminalCanvas::Palette& TextMode() {
    static const front::TerminalCanvas::Palette palette = [] {
        hw::model::Vga vga;
        vga.SetMode(hw::VideoModeText80x25);
        front::TerminalCanvas::Palette p;
        for (int index = 0; index < 16; ++index) p[size_t(index)] = hw::model::TextColour(vga, index);
        return p;
    }();
    return palette;
}

bool Blank(uint8_t c) { return c == 0x00 || c == 0x20 || c == 0xFF; }

// Every cell of `screen` as the model shows it at the card's place: the character's
// look-alike and, where a glyph is drawn, its foreground; always the background.
void ExpectShows(const ScreenModel& model, Screen screen, int top, int left) {
    for (int cell = 0; cell < front::TerminalCanvas::Cells; ++cell) {
        uint8_t character = screen[cell * 2], attribute = screen[cell * 2 + 1];
        const ModelCell& shown = model.at(top + cell / 80, left + cell % 80);
        std::string where = "row " + std::to_string(cell / 80) + " column " + std::to_string(cell % 80);
        EXPECT_EQ(shown.background, (attribute >> 4) & 7) << where;
        if (Blank(character)) {
            EXPECT_TRUE(shown.character == U' ' || shown.character == 0xA0) << where;
        } else {
            EXPECT_EQ(shown.character, front::Cp437Unicode()[character]) << where;
            EXPECT_EQ(shown.foreground, attribute & 0x0F) << where;
        }
    }
}

// The cells of two screens that look different: another glyph, another background, or
// another foreground under a glyph (a blank shows no foreground).
int CellsThatLookDifferent(Screen a, Screen b) {
    int count = 0;
    for (int cell = 0; cell < front::TerminalCanvas::Cells; ++cell) {
        uint8_t ca = a[cell * 2], cb = b[cell * 2], aa = a[cell * 2 + 1], ab = b[cell * 2 + 1];
        bool blanks = Blank(ca) && Blank(cb);
        count += (aa & 0x70) != (ab & 0x70) || (!blanks && (ca != cb || (aa & 0x0F) != (ab & 0x0F)));
    }
    return count;
}

TEST(TerminalCanvas, FirstFrameClearsAndDrawsTheCardInBothColourModes) {
    for (auto colours : {front::TerminalCanvas::Colours::Palette16, front::TerminalCanvas::Colours::TrueColour}) {
        front::TerminalCanvas canvas(colours);
        canvas.Resize(25, 80);
        ScreenModel model(25, 80);
        model.ReadTerminal(canvas.Paint(Card(0), TextMode()));
        EXPECT_TRUE(model.cleared);
        ExpectShows(model, Card(0), 0, 0);
    }
}

TEST(TerminalCanvas, EachStepSendsOnlyTheCellsThatChange) {
    front::TerminalCanvas canvas(front::TerminalCanvas::Colours::TrueColour);
    canvas.Resize(25, 80);
    ScreenModel model(25, 80);
    model.ReadTerminal(canvas.Paint(Card(0), TextMode()));
    EXPECT_EQ(canvas.Paint(Card(0), TextMode()), "");  // nothing changed: nothing sent
    const int order[] = {1, 2, 3, 4, 5, 4, 3, 2, 1, 0};
    int previous = 0;
    for (int frame : order) {
        model.cells_drawn = 0;
        model.cleared = false;
        model.ReadTerminal(canvas.Paint(Card(frame), TextMode()));
        EXPECT_FALSE(model.cleared);
        EXPECT_EQ(model.cells_drawn, CellsThatLookDifferent(Card(previous), Card(frame))) << "frame " << frame;
        EXPECT_LE(model.cells_drawn, 8);
        ExpectShows(model, Card(frame), 0, 0);
        previous = frame;
    }
}

TEST(TerminalCanvas, ABlankCellThatOnlyChangesItsForegroundIsNotSent) {
    std::array<uint8_t, 4000> screen{};
    for (int cell = 0; cell < 2000; ++cell) screen[cell * 2] = ' ', screen[cell * 2 + 1] = 0x07;
    front::TerminalCanvas canvas(front::TerminalCanvas::Colours::Palette16);
    canvas.Resize(25, 80);
    canvas.Paint(screen, TextMode());
    screen[1] = 0x0F;  // a space in white: still black
    EXPECT_EQ(canvas.Paint(screen, TextMode()), "");
    screen[1] = 0x1F;  // on blue: the cell changes
    ScreenModel model(25, 80);
    model.ReadTerminal(canvas.Paint(screen, TextMode()));
    EXPECT_EQ(model.cells_drawn, 1);
    EXPECT_EQ(model.at(0, 0).background, 1);
}

TEST(TerminalCanvas, TheCardSitsInTheMiddleOfALargerTerminal) {
    front::TerminalCanvas canvas(front::TerminalCanvas::Colours::Palette16);
    canvas.Resize(31, 100);
    ScreenModel model(31, 100);
    model.ReadTerminal(canvas.Paint(Card(3), TextMode()));
    ExpectShows(model, Card(3), 3, 10);
    for (int row = 0; row < 31; ++row)
        for (int column = 0; column < 100; ++column)
            if (row < 3 || row >= 28 || column < 10 || column >= 90) {
                EXPECT_FALSE(model.at(row, column).written) << row << "," << column;
            }
}

// The text the model shows, its rows joined by spaces, trailing blanks dropped.
std::string ShownText(const ScreenModel& model) {
    std::string text;
    for (int row = 0; row < model.rows(); ++row) {
        std::string line;
        for (int column = 0; column < model.columns(); ++column) line += char(model.at(row, column).character);
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty()) text += (text.empty() ? "" : " ") + line;
    }
    return text;
}

TEST(TerminalCanvas, ATooSmallTerminalSaysSoWholeUntilItIsLargeEnough) {
    front::TerminalCanvas canvas(front::TerminalCanvas::Colours::Palette16);
    for (auto [rows, columns] : {std::pair{24, 80}, std::pair{25, 79}, std::pair{20, 70}, std::pair{12, 40},
                                 std::pair{5, 30}, std::pair{3, 20}}) {
        const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
        canvas.Resize(rows, columns);
        EXPECT_FALSE(canvas.fits());
        std::string message = canvas.Paint(Card(0), TextMode());
        EXPECT_EQ(message.find('\n'), std::string::npos);
        ScreenModel model(rows, columns);
        model.ReadTerminal(message);
        // Read whole: every word on the screen, none cut at the terminal's edge.
        const std::string shown = ShownText(model);
        EXPECT_NE(shown.find("80x25"), std::string::npos) << size << ": " << shown;
        EXPECT_NE(shown.find("is " + size + "."), std::string::npos) << size << ": " << shown;
        EXPECT_EQ(shown.find("  "), std::string::npos) << size << ": " << shown;
        EXPECT_EQ(canvas.Paint(Card(1), TextMode()), "");  // said once
    }
    canvas.Resize(25, 80);  // resized: the whole card at once
    ScreenModel model(25, 80);
    model.ReadTerminal(canvas.Paint(Card(1), TextMode()));
    EXPECT_TRUE(model.cleared);
    ExpectShows(model, Card(1), 0, 0);
}

// After the clear the terminal draws on black: a cell sets the colours it needs beyond that.
TEST(TerminalCanvas, ColourCodesForEachMode) {
    struct Case {
        front::TerminalCanvas::Colours colours;
        uint8_t attribute;
        std::string codes;
    };
    const Case cases[] = {
        {front::TerminalCanvas::Colours::Palette16, 0x04, "\x1b[31m"},     // red is the terminal's colour 1
        {front::TerminalCanvas::Colours::Palette16, 0x0B, "\x1b[96m"},     // light cyan: bright 6
        {front::TerminalCanvas::Colours::Palette16, 0x1E, "\x1b[93;44m"},  // yellow on blue
        {front::TerminalCanvas::Colours::Palette16, 0x9E, "\x1b[93;44m"},  // bit 7 blinks; it is no bright background
        {front::TerminalCanvas::Colours::TrueColour, 0x06, "\x1b[38;2;170;85;0m"},  // brown, not dark yellow
        {front::TerminalCanvas::Colours::TrueColour, 0x78, "\x1b[38;2;85;85;85;48;2;170;170;170m"},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 4000> screen{};
        for (int cell = 0; cell < 2000; ++cell) screen[cell * 2] = ' ', screen[cell * 2 + 1] = 0x00;
        front::TerminalCanvas canvas(c.colours);
        canvas.Resize(25, 80);
        std::string bytes = canvas.Paint(screen, TextMode());
        screen[0] = 'X';
        screen[1] = c.attribute;
        bytes += canvas.Paint(screen, TextMode());
        EXPECT_NE(bytes.find(c.codes + "X"), std::string::npos) << int(c.attribute) << ": " << bytes;
        ScreenModel model(25, 80);
        model.ReadTerminal(bytes);
        EXPECT_EQ(model.at(0, 0).foreground, c.attribute & 0x0F);
        EXPECT_EQ(model.at(0, 0).background, (c.attribute >> 4) & 7);
    }
}

// The program may load other colours into the DAC: the terminal follows.
TEST(TerminalCanvas, ANewPaletteRedrawsInItsColours) {
    front::TerminalCanvas canvas(front::TerminalCanvas::Colours::TrueColour);
    canvas.Resize(25, 80);
    canvas.Paint(Card(0), TextMode());
    front::TerminalCanvas::Palette other = TextMode();
    other[3] = hw::model::Rgb8{1, 2, 3};  // cyan, the fields' colour
    std::string bytes = canvas.Paint(Card(0), other);
    EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(bytes.find("38;2;1;2;3m"), std::string::npos);
    EXPECT_EQ(canvas.Paint(Card(0), other), "");
}

TEST(TerminalCanvas, TrueColourOnlyWhereColortermPromisesIt) {
    EXPECT_EQ(front::TerminalCanvas::ColoursFor("truecolor"), front::TerminalCanvas::Colours::TrueColour);
    EXPECT_EQ(front::TerminalCanvas::ColoursFor("24bit"), front::TerminalCanvas::Colours::TrueColour);
    for (const char* other : {"", "yes", "256color"})
        EXPECT_EQ(front::TerminalCanvas::ColoursFor(other), front::TerminalCanvas::Colours::Palette16) << other;
    EXPECT_EQ(front::TerminalCanvas::ColoursFor(nullptr), front::TerminalCanvas::Colours::Palette16);
}

}  // namespace
