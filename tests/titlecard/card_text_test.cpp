// The card description's checks: each field's limits, and errors that name the line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/frameset/card_text.h"

namespace {

std::string ReadError(const std::string& text) {
    std::string path =
        testing::TempDir() + "/card_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    std::ofstream(path) << text;
    base::Result<tools::frameset::CardText> card = tools::frameset::ReadCardText(path);
    std::filesystem::remove(path);
    return card ? "" : card.problem().substr(card.problem().rfind(".txt:") + 5);
}

const std::string Good = "name = The Foghorn BBS\nphone = 555\nsysop = Lamplight\ncoder = Gearbox\n";

TEST(CardText, AGoodCardReads) { EXPECT_EQ(ReadError("# comment\n\n" + Good), ""); }

TEST(CardText, BadCardsNameTheLineAndTheProblem) {
    struct Case {
        std::string card;
        std::string error_start;
    } cases[] = {
        {"name = The Fog BBS\n", "1: the name's second word must be 7 letters"},
        {"name = The Foghorns BBS\n", "1: the name's second word must start"},
        {"name = The Fog orn BBS\n", "1: the name's second word must be 7 letters"},
        {"name = The Foghorn BBS and more\n", "1: \"name\" is 24 cells, at most 17 fit"},
        {"\nsysop = Lamplights\n", "2: \"sysop\" is 10 cells, at most 9 fit"},
        {"coder = Gearboxx\n", "1: \"coder\" is 8 cells, at most 7 fit"},
        {"phone 555\n", "1: expected KEY = TEXT"},
        {"fax = 555\n", "1: unknown key \"fax\""},
        {"coder = Gear\ncoder = Box\n", "2: \"coder\" given twice"},
        {"coder = G\xC3\xA9\n", "1: only printable ASCII"},
        {"name = The Foghorn BBS\nphone = 555\nsysop = Lamplight\n", "3: \"coder\" is missing"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadError(c.card).substr(0, c.error_start.size()), c.error_start) << c.card;
}

}  // namespace
