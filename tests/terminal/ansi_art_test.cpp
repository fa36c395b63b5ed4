// The card as ANSI art: read back by a model ANSI.SYS viewer it shows every screen
// cell for cell, and its SAUCE record has the layout the SAUCE standard gives.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>

#include "output/ansi_art.h"
#include "tests/terminal/screen_model.h"
#include "titlecard/frame_set.h"

namespace {

using Screen = std::span<const uint8_t, output::TextScreenBytes>;

Screen Card(int frame) { return Screen(FrameSet[frame], output::TextScreenBytes); }

std::array<uint8_t, 4000> BlankScreen() {
    std::array<uint8_t, 4000> screen{};
    for (int cell = 0; cell < 2000; ++cell) screen[cell * 2] = ' ', screen[cell * 2 + 1] = 0x07;
    return screen;
}

void ExpectViewerShows(const std::string& art, Screen screen) {
    ScreenModel model(25, 80);
    model.ReadAnsiArt(art);
    for (int cell = 0; cell < 2000; ++cell) {
        uint8_t character = screen[cell * 2], attribute = screen[cell * 2 + 1];
        const ModelCell& shown = model.at(cell / 80, cell % 80);
        std::string where = "row " + std::to_string(cell / 80) + " column " + std::to_string(cell % 80);
        EXPECT_EQ(shown.background, (attribute >> 4) & 7) << where;
        if (character == ' ') continue;  // only its background shows
        EXPECT_EQ(shown.character, character) << where;
        EXPECT_EQ(shown.foreground, attribute & 0x0F) << where;
        EXPECT_EQ(shown.blink, (attribute & 0x80) != 0) << where;
    }
}

TEST(AnsiArt, AViewerShowsEachOfTheCardsScreens) {
    for (int frame = 0; frame < FrameCount; ++frame) {
        std::string art = output::AnsiArt(Card(frame));
        ExpectViewerShows(art, Card(frame));
        EXPECT_EQ(art.find('\x1a'), std::string::npos);
    }
}

// ANSI.SYS's codes: 0 resets to light grey on black, 1 brightens, 5 blinks, 30-37 and
// 40-47 pick the eight colours (red 31, cyan 36, blue 44); bright and blink end only by a reset.
TEST(AnsiArt, SmallScreensByteForByte) {
    struct Case {
        const char* what;
        std::vector<std::array<uint8_t, 3>> cells;  // column, character, attribute on row 0
        std::string art;
    };
    const std::string rest_of_rows = [] {
        std::string rows;
        for (int row = 1; row < 25; ++row) rows += row + 1 < 25 ? "\r\n" : "";
        return "\r\n" + rows;
    }();
    const Case cases[] = {
        {"nothing", {}, "\x1b[0m" + rest_of_rows + "\x1b[0m"},
        {"grey A", {{0, 'A', 0x07}}, "\x1b[0mA" + rest_of_rows + "\x1b[0m"},
        {"bright then dark red",
         {{0, 'A', 0x0C}, {1, 'B', 0x04}},
         "\x1b[0m\x1b[1;31mA\x1b[0;31mB" + rest_of_rows + "\x1b[0m"},
        {"blinking cyan on blue", {{2, 'x', 0x93}}, "\x1b[0m  \x1b[5;36;44mx" + rest_of_rows + "\x1b[0m"},
        {"a blank on blue shows", {{0, ' ', 0x1F}}, "\x1b[0m\x1b[44m " + rest_of_rows + "\x1b[0m"},
        {"codes a viewer acts on",
         {{0, 0x1B, 0x07}, {1, 0x1A, 0x07}, {2, 0x0A, 0x07}, {3, 0xDB, 0x07}},
         "\x1b[0m   \xdb" + rest_of_rows + "\x1b[0m"},
    };
    for (const Case& c : cases) {
        auto screen = BlankScreen();
        for (auto [column, character, attribute] : c.cells) {
            screen[column * 2] = character;
            screen[column * 2 + 1] = attribute;
        }
        EXPECT_EQ(output::AnsiArt(screen), c.art) << c.what;
    }
}

TEST(AnsiArt, ARowFilledToItsLastColumnEndsByWrapping) {
    auto screen = BlankScreen();
    for (int column = 0; column < 80; ++column) screen[column * 2] = '#';
    screen[80 * 2] = '$';  // row 1
    std::string art = output::AnsiArt(screen);
    EXPECT_EQ(art.substr(0, 4 + 80 + 1), "\x1b[0m" + std::string(80, '#') + "$");
    ExpectViewerShows(art, screen);
}

// Offsets and sizes from the SAUCE standard's record: ID 5, version 2, title 35,
// author 20, group 20, date 8, file size 4, data type 1, file type 1, TInfo1-4 2
// each, comments 1, flags 1, TInfoS 22: 128 bytes after the EOF character.
TEST(AnsiArt, SauceRecordLayout) {
    output::SauceFields fields;
    fields.title = "The Foghorn BBS";
    fields.date = "19700101";
    std::string file = output::AnsiArtFile(Card(0), fields);
    std::string art = output::AnsiArt(Card(0));
    ASSERT_EQ(file.size(), art.size() + 1 + 128);
    EXPECT_EQ(file.substr(0, art.size()), art);
    std::string record = file.substr(art.size() + 1);
    EXPECT_EQ(file[art.size()], '\x1a');
    auto field = [&](size_t at, size_t size) { return record.substr(at, size); };
    auto number = [&](size_t at, size_t size) {
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i) value |= uint32_t(uint8_t(record[at + i])) << (8 * i);
        return value;
    };
    EXPECT_EQ(field(0, 7), "SAUCE00");
    EXPECT_EQ(field(7, 35), "The Foghorn BBS" + std::string(20, ' '));
    EXPECT_EQ(field(42, 20), std::string(20, ' '));  // author
    EXPECT_EQ(field(62, 20), std::string(20, ' '));  // group
    EXPECT_EQ(field(82, 8), "19700101");
    EXPECT_EQ(number(90, 4), art.size());
    EXPECT_EQ(number(94, 1), 1u);   // character data
    EXPECT_EQ(number(95, 1), 1u);   // ANSi
    EXPECT_EQ(number(96, 2), 80u);  // columns
    EXPECT_EQ(number(98, 2), 25u);  // lines
    EXPECT_EQ(number(100, 4), 0u);
    EXPECT_EQ(number(104, 1), 0u);     // no comments
    EXPECT_EQ(number(105, 1), 0x0Cu);  // 9-pixel letters, legacy aspect, blink (no iCE colours)
    EXPECT_EQ(field(106, 22), std::string("IBM VGA") + std::string(15, '\0'));
}

TEST(AnsiArt, SauceDateFollowsSourceDateEpoch) {
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(output::SauceDateToday(), "20231114");
    ::unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(output::SauceDateToday().size(), 8u);
}

}  // namespace
