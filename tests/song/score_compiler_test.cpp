// The score compiler: what each written value becomes in the module, and the
// line-numbered errors that a faulty score gets instead of a module.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/songc/module_builder.h"
#include "tools/songc/score_parser.h"

namespace {

using tools::songc::BuildModule;
using tools::songc::ParseScore;

// A complete small score; line numbers below refer to it.
const char* const BaseScore =
    "order 0 end\n"                            // 1
    "instrument 0 tone\n"                      // 2
    "  multiple       1   2\n"                 // 3
    "  attenuation    0   20\n"                // 4
    "  attack         15  15\n"                // 5
    "  decay          4   4\n"                 // 6
    "  sustain-level  2   2\n"                 // 7
    "  release        5   5\n"                 // 8
    "  feedback       3\n"                     // 9
    "  connection     fm\n"                    // 10
    "end\n"                                    // 11
    "pattern 0 only\n"                         // 12
    "  00 | C-4 .. | ... | | | | | | | ...\n"  // 13
    "  01 | off .. | | | | | | | |\n"          // 14
    "end\n";                                   // 15

// BaseScore with line `number` (1-based) replaced by `text`.
std::string WithLine(int number, const std::string& text) {
    std::istringstream in(BaseScore);
    std::string line, out;
    for (int n = 1; std::getline(in, line); ++n) out += (n == number ? text : line) + "\n";
    return out;
}

std::vector<uint8_t> Compile(const std::string& text) {
    auto parsed = tools::songc::ParseScore(text);
    EXPECT_TRUE(parsed) << parsed.problem();
    return parsed ? tools::songc::BuildModule(*parsed) : std::vector<uint8_t>{};
}

TEST(ScoreCompiler, BaseScoreCompilesToOnePatternModule) {
    auto module = Compile(BaseScore);
    ASSERT_EQ(module.size(), size_t(1536 + 51 + 1152));
    EXPECT_EQ(module[1536], 0x00);
    EXPECT_EQ(module[1537], 0xFF);
    EXPECT_EQ(module[1587], 0x32);       // C-4: block 4, first F-number: 2 + 4 * 12
    EXPECT_EQ(module[1587 + 18], 0x7F);  // row 1: key off
}

// Expected bytes worked out by hand from the instrument layout: flags and
// multiple, levels with the key-scale field as the player un-swaps it, rates,
// feedback/connection, waveforms, fine tune in the high nibble.
TEST(ScoreCompiler, InstrumentFieldsLandInTheirBytes) {
    std::string text = std::string(BaseScore) +
                       "instrument 1 fm-voice\n"
                       "  multiple       2     0.5\n"
                       "  tremolo        yes   no\n"
                       "  vibrato        no    yes\n"
                       "  sustained      yes   no\n"
                       "  key-scale-rate no    yes\n"
                       "  attenuation    5     33\n"
                       "  key-scale      6     1.5\n"
                       "  attack         15    12\n"
                       "  decay          4     7\n"
                       "  sustain-level  2     9\n"
                       "  release        5     6\n"
                       "  waveform       abs-sine pulse-sine\n"
                       "  feedback       6\n"
                       "  connection     fm\n"
                       "  fine-tune      7\n"
                       "end\n"
                       "instrument 2 additive-voice\n"
                       "  multiple       1   1\n"
                       "  attenuation    0   0\n"
                       "  key-scale      1.5 3\n"
                       "  attack         1   1\n"
                       "  decay          1   1\n"
                       "  sustain-level  1   1\n"
                       "  release        1   1\n"
                       "  feedback       1\n"
                       "  connection     additive\n"
                       "end\n";
    auto module = Compile(text);
    ASSERT_GE(module.size(), size_t(36));
    const std::vector<uint8_t> fm(module.begin() + 12, module.begin() + 24);
    // Carrier KSL 6 dB (field 3) is stored as 1; the FM modulator's 1.5 dB (field 2) as it is.
    EXPECT_EQ(fm, (std::vector<uint8_t>{0xA2, 0x50, 0x45, 0xA1, 0xF4, 0xC7, 0x25, 0x96, 0x0C, 0x02, 0x03, 0x70}));
    const std::vector<uint8_t> additive(module.begin() + 24, module.begin() + 36);
    // Both levels swapped: carrier 1.5 dB (field 2) stays 2, modulator 3 dB (field 1) becomes 3.
    EXPECT_EQ(additive, (std::vector<uint8_t>{0x01, 0x01, 0x80, 0xC0, 0x11, 0x11, 0x11, 0x11, 0x03, 0, 0, 0}));
}

TEST(ScoreCompiler, CellTokensBecomeNoteAndEffectBytes) {
    auto module = Compile(WithLine(13, "  00 | C-0 | B-7 | cut | @tone | C#4 C3 | ... 1F | A-4 A5 | --- 2e | F#2 01"));
    ASSERT_EQ(module.size(), size_t(1536 + 51 + 1152));
    const std::vector<uint8_t> row(module.begin() + 1587, module.begin() + 1587 + 18);
    EXPECT_EQ(row, (std::vector<uint8_t>{0x02, 0, 0x61, 0, 0x01, 0, 0x80, 0x00, 0x33, 0xC3, 0, 0x1F, 0x3B, 0xA5, 0,
                                         0x2E, 0x20, 0x01}));
}

TEST(ScoreCompiler, OrderListKeepsJumpsAndStoresEveryPatternUpToTheHighest) {
    std::string text = WithLine(1, "order 0 1 jump 0") + "pattern 1 second\nend\n";
    auto module = Compile(text);
    ASSERT_EQ(module.size(), size_t(1536 + 51 + 2 * 1152));
    EXPECT_EQ(module[1536], 0x00);
    EXPECT_EQ(module[1537], 0x01);
    EXPECT_EQ(module[1538], 0x80);
    EXPECT_EQ(module[1539], 0x00);
}

struct BadScore {
    const char* what;
    std::string text;
    int line;
    const char* message_part;
};

TEST(ScoreCompiler, FaultsAreReportedWithTheirLine) {
    const BadScore cases[] = {
        {"unknown note", WithLine(13, "  00 | H-4 .. | | | | | | | |"), 13, "unknown note 'H-4'"},
        {"octave out of range", WithLine(13, "  00 | C-8 .. | | | | | | | |"), 13, "unknown note 'C-8'"},
        {"unknown effect", WithLine(13, "  00 | C-4 E5 | | | | | | | |"), 13, "unknown effect 'E5'"},
        {"signed effect", WithLine(13, "  00 | C-4 -1 | | | | | | | |"), 13, "unknown effect '-1'"},
        {"eight cells", WithLine(13, "  00 | C-4 .. | | | | | | |"), 13, "has 8 cells"},
        {"rows out of order", WithLine(14, "  00 | off .. | | | | | | | |"), 14, "rising order"},
        {"row past 63", WithLine(14, "  64 | off .. | | | | | | | |"), 14, "outside 0-63"},
        {"three tokens in a cell", WithLine(13, "  00 | C-4 C0 C0 | | | | | | | |"), 13, "a note and an effect"},
        {"effect on a change", WithLine(13, "  00 | @tone C0 | | | | | | | |"), 13, "carries no effect"},
        {"change to nothing", WithLine(13, "  00 | @flute | | | | | | | |"), 13, "no instrument 'flute'"},
        {"rate out of range", WithLine(5, "  attack 16 15"), 5, "attack must be a number from 0 to 15"},
        {"one operator value", WithLine(6, "  decay 4"), 6, "two values"},
        {"multiple 11", WithLine(3, "  multiple 11 2"), 3, "multiple must be 0.5"},
        {"key-scale 2 dB", WithLine(4, "  key-scale 2 0"), 4, "key-scale must be 0, 1.5, 3 or 6"},
        {"unknown field", WithLine(9, "  feedbak 3"), 9, "unknown instrument field 'feedbak'"},
        {"field twice", WithLine(9, "  decay 4 4"), 9, "already given on line 6"},
        {"missing field", WithLine(8, ""), 2, "has no release line"},
        {"connection word", WithLine(10, "  connection serial"), 10, "connection must be fm or additive"},
        {"instrument left open", WithLine(11, ""), 2, "has no end line"},
        {"pattern never played", std::string(BaseScore) + "pattern 1 spare\nend\n", 16, "not in the order list"},
        {"undefined pattern played", WithLine(1, "order 0 2 end"), 1, "pattern 2, which is not defined"},
        {"no jump at the end", WithLine(1, "order 0"), 1, "must end in end or a jump"},
        {"jump onto a jump", WithLine(1, "order 0 jump 1"), 1, "jump 1 does not land on a pattern"},
        {"entries after end", WithLine(1, "order 0 end 0"), 1, "nothing may follow end"},
        {"stray word", WithLine(12, "patern 0 only"), 12, "expected order, instrument or pattern"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        auto parsed = tools::songc::ParseScore(bad.text);
        ASSERT_FALSE(parsed);
        // The failure starts with the line at fault, where it lies on one.
        const std::string line = bad.line != 0 ? std::to_string(bad.line) + ": " : "";
        EXPECT_EQ(parsed.problem().substr(0, line.size()), line) << parsed.problem();
        EXPECT_NE(parsed.problem().find(bad.message_part), std::string::npos) << parsed.problem();
    }
}

TEST(ScoreCompiler, SharpsInNoteNamesAreNotComments) {
    auto module = Compile(WithLine(13, "  00 | G#3 .. | | | | | | | |  # a comment after the row"));
    ASSERT_FALSE(module.empty());
    EXPECT_EQ(module[1587], 2 + 3 * 12 + 8);
}

}  // namespace
