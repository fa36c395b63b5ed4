#include "tools/frameset/card_layout.h"

#include <string>

namespace tools::frameset {
namespace {

// Text attributes: foreground in the low nibble, background (black here) in the high.
constexpr uint8_t Cyan = 0x03;
constexpr uint8_t Red = 0x04;
constexpr uint8_t LightGrey = 0x07;
constexpr uint8_t DarkGrey = 0x08;
constexpr uint8_t LightCyan = 0x0B;
constexpr uint8_t LightRed = 0x0C;
constexpr uint8_t White = 0x0F;

// Code page 437 characters of the ornaments.
constexpr uint8_t MiddleDot = 0xFA;
constexpr uint8_t SingleLine = 0xC4;
constexpr uint8_t DoubleLine = 0xCD;
constexpr uint8_t SingleToDoubleLeft = 0xB5;   // the double line ends against a single bar on its right
constexpr uint8_t SingleToDoubleRight = 0xC6;  // and on its left

constexpr int HeadingRow = 1;
constexpr int HeadingColumn = 25;
constexpr int FirstFieldRow = 3;
constexpr int FieldColumn = 27;
constexpr int SweepColumn = 31;
constexpr int SweepCells = 8;

struct Cell {
    int column;
    uint8_t character;
    uint8_t attribute;
};

// The ornaments either side of a field; column 44 is set per row.
constexpr Cell Ornaments[] = {
    {20, MiddleDot, DarkGrey},
    {21, SingleLine, Cyan},
    {22, SingleLine, LightCyan},
    {23, DoubleLine, LightCyan},
    {24, DoubleLine, White},
    {25, SingleToDoubleLeft, White},
    {26, ' ', White},
    {45, SingleToDoubleRight, White},
    {46, DoubleLine, White},
    {47, DoubleLine, LightCyan},
    {48, SingleLine, LightCyan},
    {49, SingleLine, Cyan},
    {50, MiddleDot, DarkGrey},
};

// A white cell with light-grey neighbours moves right over a dark-grey stretch.
constexpr uint8_t SweepAttributes[ScreenCount][SweepCells] = {
    {White, LightGrey, LightGrey, DarkGrey, DarkGrey, DarkGrey, DarkGrey, DarkGrey},
    {LightGrey, White, LightGrey, LightGrey, DarkGrey, DarkGrey, DarkGrey, DarkGrey},
    {LightGrey, LightGrey, White, LightGrey, LightGrey, DarkGrey, DarkGrey, DarkGrey},
    {DarkGrey, LightGrey, LightGrey, White, LightGrey, LightGrey, DarkGrey, DarkGrey},
    {DarkGrey, DarkGrey, LightGrey, LightGrey, White, LightGrey, LightGrey, LightGrey},
    {DarkGrey, DarkGrey, DarkGrey, LightGrey, LightGrey, White, LightGrey, LightGrey},
};

void Put(Screen& screen, int row, int column, uint8_t character, uint8_t attribute) {
    int offset = (row * ScreenColumns + column) * 2;
    screen[offset] = character;
    screen[offset + 1] = attribute;
}

void PutText(Screen& screen, int row, int column, const std::string& text, uint8_t attribute) {
    for (size_t i = 0; i < text.size(); ++i) Put(screen, row, column + int(i), uint8_t(text[i]), attribute);
}

std::string Padded(std::string text) {
    text.resize(FieldCells, ' ');
    return text;
}

void PutHeading(Screen& screen) {
    const std::string heading = "Another Download From";
    PutText(screen, HeadingRow, HeadingColumn, heading, LightRed);
    // Each word's initial in the darker red.
    for (size_t i = 0; i < heading.size(); ++i)
        if (i == 0 || heading[i - 1] == ' ') Put(screen, HeadingRow, HeadingColumn + int(i), uint8_t(heading[i]), Red);
}

void PutFramedLine(Screen& screen, int row, const std::string& field, uint8_t field_attribute) {
    for (const Cell& cell : Ornaments) Put(screen, row, cell.column, cell.character, cell.attribute);
    PutText(screen, row, FieldColumn, Padded(field), field_attribute);
    Put(screen, row, FieldColumn + FieldCells, ' ', field_attribute);
}

Screen BuildScreen(const CardText& card, int highlight) {
    Screen screen;
    for (int cell = 0; cell < ScreenColumns * ScreenRows; ++cell) {
        screen[cell * 2] = ' ';
        screen[cell * 2 + 1] = White;
    }
    PutHeading(screen);
    PutFramedLine(screen, FirstFieldRow, card.name, White);
    PutFramedLine(screen, FirstFieldRow + 1, card.phone, Cyan);
    PutFramedLine(screen, FirstFieldRow + 2, "Sysop : " + card.sysop, Cyan);
    PutFramedLine(screen, FirstFieldRow + 3, "Coded by: " + card.coder, Cyan);
    for (int i = 0; i < SweepCells; ++i) {
        int offset = (FirstFieldRow * ScreenColumns + SweepColumn + i) * 2;
        screen[offset + 1] = SweepAttributes[highlight][i];
    }
    return screen;
}

}  // namespace

std::array<Screen, ScreenCount> BuildScreens(const CardText& card) {
    std::array<Screen, ScreenCount> screens;
    for (int frame = 0; frame < ScreenCount; ++frame) screens[frame] = BuildScreen(card, frame);
    return screens;
}

}  // namespace tools::frameset
