// titlecard --ansi and --ansi-cycle on the command line: the files they write, and
// the ones they refuse to write.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

// The same day for every file, so two exports can be compared byte for byte.
const std::vector<std::string> FixedDate{"SOURCE_DATE_EPOCH=0"};

TEST(AnsiExport, TheFirstScreenAndTheCycle) {
    TempFolder folder;
    RunResult run =
        RunProgram(TITLECARD_BIN, {"--ansi", folder / "card.ans", "--ansi-cycle", folder / "cycle/"}, FixedDate);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    std::vector<std::string> names = ListFolder(folder / "cycle");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"screen-0.ans", "screen-1.ans", "screen-2.ans", "screen-3.ans",
                                               "screen-4.ans", "screen-5.ans"}));
    std::string card = ReadFile(folder / "card.ans");
    EXPECT_EQ(card, ReadFile(folder / "cycle/screen-0.ans"));
    ASSERT_GT(card.size(), 129u);
    EXPECT_EQ(card.substr(card.size() - 129, 8), "\x1aSAUCE00");
    EXPECT_EQ(card.substr(card.size() - 128 + 82, 8), "19700101");
    std::set<std::string> distinct;
    for (const std::string& name : names) distinct.insert(ReadFile(folder / ("cycle/" + name)));
    EXPECT_EQ(distinct.size(), 6u);  // each screen its own highlight
}

TEST(AnsiExport, RefusedBeforeAnythingIsWritten) {
    TempFolder folder;
    std::string not_a_folder = folder / "file";
    ASSERT_EQ(RunProgram("/bin/sh", {"-c", "echo x > " + not_a_folder}).exit_code, 0);
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--ansi", folder / "missing/card.ans"}, "does not exist"},
        {{"--ansi", folder.path()}, "is a folder"},
        {{"--ansi-cycle", not_a_folder}, "is not a folder"},
        {{"--ansi-cycle", folder / "missing/cycle"}, "does not exist"},
        {{"--ansi", folder / "card.ans", "--frames", "10"}, "--ansi stands alone: it takes no --frames"},
        {{"--ansi-cycle", folder / "cycle", "--terminal"}, "--ansi-cycle stands alone: it takes no --terminal"},
        {{"--scale", "2", "--ansi", folder / "card.ans"}, "--ansi stands alone: it takes no --scale"},
    };
    for (const Case& c : cases) {
        RunResult run = RunProgram(TITLECARD_BIN, c.args);
        EXPECT_EQ(run.exit_code, 2) << c.args[1];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string>{"file"});
}

}  // namespace
