// Keys typed on a terminal reach the BIOS key buffer as the PC's keyboard would
// store them: set-1 scan code high, character low.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/terminal/terminal_keys.h"

namespace {

TEST(TerminalKeys, BytesAndSequencesAsBiosWords) {
    struct Case {
        std::string bytes;
        std::vector<uint16_t> words;
    };
    const Case cases[] = {
        {" ", {0x3920}},
        {"a", {0x1E61}},
        {"A", {0x1E41}},
        {"1!", {0x0231, 0x0221}},
        {"\r", {0x1C0D}},
        {"\n", {0x1C0D}},
        {"\t", {0x0F09}},
        {"\x7f", {0x0E08}},
        {"\x01", {0x1E01}},  // Ctrl+A
        {"\x1a", {0x2C1A}},  // Ctrl+Z: a key, not a suspend
        {"\x1b", {0x011B}},  // Escape alone at the end of the read
        {"\x1b\x1b", {0x011B, 0x011B}},
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {0x4800, 0x5000, 0x4D00, 0x4B00}},
        {"\x1bOA", {0x4800}},
        {"\x1b[H\x1b[F\x1b[1~\x1b[4~", {0x4700, 0x4F00, 0x4700, 0x4F00}},
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {0x5200, 0x5300, 0x4900, 0x5100}},
        {"\x1bOP\x1bOS", {0x3B00, 0x3E00}},                                      // F1, F4
        {"\x1b[15~\x1b[21~\x1b[23~\x1b[24~", {0x3F00, 0x4400, 0x5700, 0x5800}},  // F5, F10, F11, F12
        {"\x1b[1;5A", {0x4800}},                                                 // Ctrl+Up: the cursor key
        {"\x1bx", {0x2D00}},                                                     // Alt+X
        {"\x1b[99~q", {0x1071}},                                                 // an unknown key is skipped
        {"\xc3\xa9", {0x0082}},  // é, typed on another layout: code page 437's 82h
        {"\xe2\x82\xac", {}},    // the euro sign has no code
        {"\x1b[", {}},           // cut short
    };
    for (const Case& c : cases) EXPECT_EQ(front::DecodeTerminalKeys(c.bytes), c.words) << c.bytes.substr(1);
}

}  // namespace
