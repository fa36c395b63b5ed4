// Code page 437 as Unicode: every code against the published tables.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "front/terminal/cp437_unicode.h"

namespace {

// The glyphs of 00h-1Fh and 7Fh as IBM's character set draws them in text mode (00h
// blank), from the usual Unicode look-alikes of the IBM PC glyphs.
const std::u32string Controls = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
const char32_t House = U'⌂';
// 80h-FFh as the Unicode Consortium's mapping of code page 437 gives them (Python's
// cp437 codec prints the same line); FFh is the no-break space.
const std::u32string HighHalf =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

char32_t Expected(int code) {
    if (code < 0x20) return Controls[size_t(code)];
    if (code < 0x7F) return char32_t(code);
    if (code == 0x7F) return House;
    return HighHalf[size_t(code - 0x80)];
}

TEST(Cp437Unicode, EveryCodeIsItsPublishedCharacter) {
    ASSERT_EQ(Controls.size(), 32u);
    ASSERT_EQ(HighHalf.size(), 128u);
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(front::Cp437Unicode()[code], Expected(code)) << "code " << std::hex << code;
    }
}

// The compiler's own UTF-8 encoding of the same characters.
TEST(Cp437Unicode, Utf8IsTheCharactersEncoded) {
    std::string all;
    for (int code = 0; code < 256; ++code) all += front::Cp437Utf8(uint8_t(code));
    std::string ascii;
    for (int code = 0x20; code < 0x7F; ++code) ascii += char(code);
    std::string expected = std::string(" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼") + ascii + "⌂" +
                           "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»" +
                           "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀" + "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■" +
                           "\xC2\xA0";
    EXPECT_EQ(all, expected);
}

TEST(Cp437Unicode, CodesShowDistinctCharactersBesidesTheBlankAtZero) {
    std::set<char32_t> seen;
    for (int code = 1; code < 256; ++code) EXPECT_TRUE(seen.insert(front::Cp437Unicode()[code]).second) << code;
}

TEST(Cp437Unicode, TheCardsOrnamentsAreLineDrawingAndTheMiddleDot) {
    EXPECT_EQ(front::Cp437Unicode()[0xFA], U'·');
    EXPECT_EQ(front::Cp437Unicode()[0xC4], U'─');
    EXPECT_EQ(front::Cp437Unicode()[0xCD], U'═');
    EXPECT_EQ(front::Cp437Unicode()[0xB5], U'╡');
    EXPECT_EQ(front::Cp437Unicode()[0xC6], U'╞');
    // B3h-DAh are all box drawing, DBh-DFh and B0h-B2h blocks and shades.
    for (int code = 0xB3; code <= 0xDA; ++code) {
        char32_t c = front::Cp437Unicode()[code];
        EXPECT_TRUE(c >= 0x2500 && c <= 0x257F) << code;
    }
    for (int code : {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF}) {
        char32_t c = front::Cp437Unicode()[code];
        EXPECT_TRUE(c >= 0x2580 && c <= 0x259F) << code;
    }
}

}  // namespace
