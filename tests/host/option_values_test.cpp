// The values of the three programs' options: every number is written in plain
// decimal, and a value spelled any other way that a number parser would still
// read (a sign, a space, another base, an exponent) is refused; every file or
// folder name is refused when empty, never taken for the option left out. A
// refusal is exit code 2 and one line naming the option, before anything is
// written. The tables name every such option, found from the programs' own
// option code: an option missing from them fails the test, so a new one is
// checked too.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dist/man/program_options.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

struct NumberOption {
    std::string program;
    std::string option;
    std::string good;                // a value it takes
    std::vector<std::string> with;   // the rest of a command line that runs briefly ("@" the test's folder)
    std::string after_value = "";    // what follows the number in the option's value (F:PATH)
    bool fraction = false;           // a number with a fraction is allowed
};

const std::vector<std::string> IntroRun = {"--headless", "--frames", "3"};
const std::vector<std::string> CardRun = {"--headless", "--frames", "3", "--no-sound"};
const std::vector<std::string> PlayRun = {SONG_PATH, "--wav", "@/p.wav", "--ticks", "2"};

const std::vector<NumberOption>& Table() {
    static const std::vector<NumberOption> table = {
        {"sphereintro", "--frames", "3", {"--headless"}},
        {"sphereintro", "--dump", "2", IntroRun, ":@/d.bin"},
        {"sphereintro", "--shot", "2", IntroRun, ":@/s.png"},
        {"sphereintro", "--esc-at", "2", IntroRun},
        {"sphereintro", "--scale", "2", IntroRun},
        {"titlecard", "--frames", "3", {"--headless", "--no-sound"}},
        {"titlecard", "--dump", "2", CardRun, ":@/d.bin"},
        {"titlecard", "--shot", "2", CardRun, ":@/s.png"},
        {"titlecard", "--key-at", "2", CardRun},
        {"titlecard", "--scale", "2", CardRun},
        {"titlecard", "--rate", "48000", {"--headless", "--frames", "3", "--wav", "@/c.wav"}},
        {"hscplay", "--ticks", "2", {SONG_PATH, "--wav", "@/p.wav"}},
        {"hscplay", "--seconds", "0.5", {SONG_PATH, "--wav", "@/p.wav"}, "", true},
        {"hscplay", "--loops", "1", {SONG_PATH, "--wav", "@/p.wav"}},
        {"hscplay", "--fade", "0.1", PlayRun, "", true},
        {"hscplay", "--rate", "44100", PlayRun},
    };
    return table;
}

struct PathOption {
    std::string program;
    std::string option;
    std::vector<std::string> with;  // the rest of a command line that would run
};

const std::vector<PathOption>& PathTable() {
    static const std::vector<PathOption> table = {
        {"sphereintro", "--trace", {"--headless"}},
        {"sphereintro", "--pacing-log", {}},
        {"sphereintro", "--record", {"--headless"}},
        {"titlecard", "--wav", {"--headless"}},
        {"titlecard", "--opl-log", {"--headless"}},
        {"titlecard", "--dro", {"--headless"}},
        {"titlecard", "--song", {"--headless"}},
        {"titlecard", "--pacing-log", {}},
        {"titlecard", "--record", {"--headless"}},
        {"titlecard", "--ansi", {}},
        {"titlecard", "--ansi-cycle", {}},
        {"hscplay", "FILE", {"--wav", "@/p.wav"}},
        {"hscplay", "--wav", {SONG_PATH}},
        {"hscplay", "--opl-log", {SONG_PATH}},
        {"hscplay", "--dro", {SONG_PATH}},
    };
    return table;
}

// Each option of `program` whose value is one `is_kind` accepts.
std::vector<std::string> OptionsTaking(const std::string& program, bool (*is_kind)(const std::string& value_name)) {
    CLI::App app{"", program};
    EXPECT_TRUE(dist::DeclareProgramOptions(program, app));
    std::vector<std::string> names;
    for (const dist::OptionFacts& option : dist::OptionsOf(app)) {
        const std::string& value = option.positional ? option.long_name : option.value_name;
        if (is_kind(value)) names.push_back(option.long_name);
    }
    return names;
}

bool IsNumber(const std::string& name) {
    return name == "N" || name == "S" || name == "F" || name == "HZ" || name.starts_with("F:");
}

bool IsPath(const std::string& name) {
    return !name.starts_with("F:") && (name.find("PATH") != std::string::npos ||
                                       name.find("FILE") != std::string::npos || name == "DIR");
}

std::string ProgramPath(const std::string& name) {
    if (name == "sphereintro") return SPHEREINTRO_PATH;
    if (name == "titlecard") return TITLECARD_PATH;
    return HSCPLAY_PATH;
}

// The spellings of `good` that are not plain decimal, yet read as a number by
// strtod, strtoul or a stream.
std::vector<std::string> OtherSpellings(const std::string& good, bool fraction) {
    std::vector<std::string> spellings = {"+" + good, " " + good, good + " ", good + "e0", "-" + good, "0x" + good,
                                          good + "x", ""};
    if (fraction) {
        spellings.insert(spellings.end(), {"1e-1", ".5", "5.", "inf", "nan", "0x1p-1"});
    } else {
        spellings.insert(spellings.end(), {good + ".0", "0x10", "1e1"});
    }
    return spellings;
}

RunResult RunWith(const NumberOption& row, const std::string& value, const TempFolder& folder) {
    std::vector<std::string> args = row.with;
    args.push_back(row.option);
    args.push_back(value + row.after_value);
    for (std::string& arg : args)
        if (size_t at = arg.find('@'); at != std::string::npos) arg.replace(at, 1, folder.path());
    return RunProgram(ProgramPath(row.program), args, {"SDL_AUDIODRIVER=dummy"});
}

TEST(OptionValues, TheTablesNameEveryOptionThatTakesANumberOrAName) {
    std::set<std::string> numbers, paths;
    for (const NumberOption& row : Table()) numbers.insert(row.program + " " + row.option);
    for (const PathOption& row : PathTable()) paths.insert(row.program + " " + row.option);
    for (const std::string program : {"sphereintro", "titlecard", "hscplay"}) {
        for (const std::string& option : OptionsTaking(program, IsNumber))
            EXPECT_TRUE(numbers.count(program + " " + option)) << program << " " << option << " takes a number";
        for (const std::string& option : OptionsTaking(program, IsPath))
            EXPECT_TRUE(paths.count(program + " " + option)) << program << " " << option << " takes a name";
    }
}

TEST(OptionValues, PlainDecimalIsTakenAndEveryOtherSpellingRefused) {
    for (const NumberOption& row : Table()) {
        const std::string what = row.program + " " + row.option;
        {
            TempFolder folder;
            RunResult run = RunWith(row, row.good, folder);
            EXPECT_EQ(run.exit_code, 0) << what << " " << row.good << ": " << run.err;
        }
        for (const std::string& spelling : OtherSpellings(row.good, row.fraction)) {
            TempFolder folder;
            RunResult run = RunWith(row, spelling, folder);
            const std::string case_name = what + " '" + spelling + "': " + run.err;
            EXPECT_EQ(run.exit_code, 2) << case_name;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << case_name;
            EXPECT_NE(run.err.find(row.option), std::string::npos) << case_name;
            EXPECT_TRUE(ListFolder(folder.path()).empty()) << case_name;
        }
    }
}

TEST(OptionValues, AnEmptyNameIsRefused) {
    for (const PathOption& row : PathTable()) {
        TempFolder folder;
        std::vector<std::string> args = row.with;
        if (row.option == "FILE") {
            args.insert(args.begin(), "");
        } else {
            args.insert(args.end(), {row.option, ""});
        }
        for (std::string& arg : args)
            if (size_t at = arg.find('@'); at != std::string::npos) arg.replace(at, 1, folder.path());
        RunResult run = RunProgram(ProgramPath(row.program), args, {"SDL_AUDIODRIVER=dummy", "DISPLAY"});
        const std::string what = row.program + " " + row.option + " '': " + run.err;
        EXPECT_EQ(run.exit_code, 2) << what;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << what;
        EXPECT_NE(run.err.find(row.option + ": an empty name"), std::string::npos) << what;
        EXPECT_TRUE(run.out.empty()) << what;
        EXPECT_TRUE(ListFolder(folder.path()).empty()) << what;
    }
}

}  // namespace
