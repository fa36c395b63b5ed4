// Bad command lines: one line on stderr naming the problem, exit code 2, and no
// file written. Checked on the intro's binary and on the stand-in that shares its main.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

std::vector<std::string> Programs() {
    std::vector<std::string> programs{STANDIN_PATH};
    if (FileExists(SPHEREINTRO_PATH)) programs.push_back(SPHEREINTRO_PATH);
    return programs;
}

TEST(Options, BadCommandLinesAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        std::vector<std::string> args;  // "@" stands for the test's folder
        const char* named;              // a part of the message
    };
    const Case cases[] = {
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "many"}, "many"},
        {{"--frames", "-3"}, "--frames"},
        {{"--dump", "12"}, "F:PATH"},
        {{"--dump", "0:@/d"}, "frame number"},
        {{"--dump", "x:@/d"}, "frame number"},
        {{"--dump", "5:"}, "no file"},
        {{"--shot", "5:@/missing/s.png"}, "does not exist"},
        {{"--shot", "5:@"}, "folder"},
        {{"--trace", "@/missing/t.txt"}, "does not exist"},
        {{"--esc-at", "0"}, "--esc-at"},
        {{"--esc-at"}, "--esc-at"},
        {{"--dump", "9:@/d", "--frames", "5"}, "after --frames"},
        {{"--esc-at", "200", "--frames", "100"}, "--esc-at 200 comes after --frames 100"},
        {{"--frames", "100", "--esc-at", "101"}, "--esc-at 101 comes after --frames 100"},
        {{"--dump", "3:@/same", "--shot", "4:@/same"}, "two options"},
        {{"--colour"}, "--colour"},
        // The same file by other names, streams, numbers that are not plain frame numbers.
        {{"--trace", "@/x.out", "--shot", "5:@/./x.out"}, "same file"},
        {{"--dump", "3:@/./trace.txt"}, "same file"},
        {{"--trace", "/dev/stdout"}, "/dev/stdout"},
        {{"--trace", "-"}, "standard output"},
        {{"--shot", "5:@/" + std::string(250, 's')}, "too long"},
        {{"--trace", "@/" + std::string(250, 't')}, "too long"},
        {{"--frames", "1e3"}, "--frames"},
        {{"--esc-at", "nan"}, "--esc-at"},
        {{"--frames", "4294967296"}, "--frames"},
        {{"--scale", "0x2"}, "--scale"},
        {{"--scale", "nan"}, "--scale"},
        {{"extra"}, "extra"},
        {{"--pacing-log", "@/pacing.log"}, "--pacing-log"},  // nothing is paced headless
    };
    for (const std::string& program : Programs()) {
        for (const Case& c : cases) {
            TempFolder folder;
            std::vector<std::string> args{"--headless", "--trace", folder / "trace.txt"};
            for (std::string arg : c.args) {
                if (size_t at = arg.find('@'); at != std::string::npos) arg.replace(at, 1, folder.path());
                args.push_back(arg);
            }
            if (c.args[0] == "--trace") args.erase(args.begin() + 1, args.begin() + 3);
            RunResult run = RunProgram(program, args);
            std::string what = program + " " + c.args[0] + ": " + run.err;
            EXPECT_EQ(run.exit_code, 2) << what;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << what;
            EXPECT_NE(run.err.find(c.named), std::string::npos) << what;
            EXPECT_TRUE(run.out.empty()) << what;
            EXPECT_TRUE(ListFolder(folder.path()).empty()) << what;
        }
    }
}

// Every name of the file standard output or standard error was redirected to is
// refused, as /dev/stdout is: the output's rename would replace it, and the
// program's own lines would go to a file no name reaches any more.
TEST(Options, OtherNamesOfTheStandardStreamsAreRefused) {
    struct Case {
        std::string program;
        std::string option;
        std::string name;  // "$$" is the program's own process
        int stream;        // 1 or 2
    };
    const Case cases[] = {
        {SPHEREINTRO_PATH, "--trace", "/dev/fd/1", 1},
        {SPHEREINTRO_PATH, "--trace", "/proc/self/fd/1", 1},
        {SPHEREINTRO_PATH, "--trace", "/proc/$$/fd/1", 1},
        {SPHEREINTRO_PATH, "--trace", "/dev/stderr", 2},
        {SPHEREINTRO_PATH, "--trace", "@/link", 1},
        {TITLECARD_PATH, "--ansi", "/dev/fd/1", 1},
        {TITLECARD_PATH, "--wav", "/proc/self/fd/2", 2},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string stream_file = folder / "stream.txt";
        ASSERT_EQ(symlink("stream.txt", (folder / "link").c_str()), 0);
        std::string name = c.name;
        if (name.starts_with('@')) name = folder.path() + name.substr(1);
        std::vector<std::string> args{"--headless", "--frames", "3", "--no-sound", c.option, name};
        if (c.program == SPHEREINTRO_PATH) args.erase(args.begin() + 3);
        if (c.option == "--ansi") args = {c.option, name};
        // The shell's process becomes the program's (exec), so the shell's $$ is
        // the program's number. (No word here holds a quote.)
        std::string command = "exec '" + c.program + "'";
        for (const std::string& arg : args) command += " \"" + arg + "\"";
        command += (c.stream == 1 ? " >'" : " 2>'") + stream_file + "'";
        RunResult run = RunProgram("/bin/sh", {"-c", command});
        const std::string said = c.stream == 1 ? run.err : ReadFile(stream_file);
        const std::string what = c.program + " " + c.option + " " + c.name + ": " + said;
        EXPECT_EQ(run.exit_code, 2) << what;
        EXPECT_NE(said.find("is this program's standard"), std::string::npos) << what;
        EXPECT_TRUE(run.out.empty()) << what;
    }
}

// Root may write anywhere: where the tests run as root, the program runs as
// nobody, in a folder nobody may enter.
TEST(Options, FolderWithoutWriteRightIsRefused) {
    TempFolder folder;
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir((folder / "ro").c_str(), 0555), 0);
    std::vector<std::string> args{"--headless", "--dump", "1:" + (folder / "ro/d")};
    std::string program = STANDIN_PATH;
    if (geteuid() == 0) {
        args.insert(args.begin(), {"--reuid=nobody", "--regid=nogroup", "--clear-groups", program});
        program = "/usr/bin/setpriv";
    }
    RunResult run = RunProgram(program, args);
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_NE(run.err.find("ro/d: cannot create: Permission denied"), std::string::npos) << run.err;
    EXPECT_TRUE(ListFolder(folder / "ro").empty());
}

TEST(Options, HelpNamesEveryOptionAndExitsZero) {
    for (const std::string& program : Programs()) {
        RunResult run = RunProgram(program, {"--help"});
        EXPECT_EQ(run.exit_code, 0) << program;
        for (const char* option : {"--headless", "--frames", "--dump", "--shot", "--trace", "--esc-at", "--esc-hold"})
            EXPECT_NE(run.out.find(option), std::string::npos) << program << " " << option;
    }
}

// --help ends with the window's keys and examples, says once that the exports stand
// alone, and leaves the rules of output files to the man pages.
TEST(Options, HelpEndsWithTheKeysAndExamples) {
    if (!FileExists(TITLECARD_PATH) || !FileExists(HSCPLAY_PATH)) GTEST_SKIP();
    const std::string shows[] = {SPHEREINTRO_PATH, TITLECARD_PATH};
    for (const std::string& program : shows) {
        RunResult run = RunProgram(program, {"--help"});
        for (const char* text : {"Alt+Enter", "F11", "F12", "Pause", "until a key is pressed", "Examples:"})
            EXPECT_NE(run.out.find(text), std::string::npos) << program << " " << text;
        EXPECT_EQ(run.out.find("Excludes: --ansi"), std::string::npos) << program;
    }
    EXPECT_NE(RunProgram(TITLECARD_PATH, {"--help"}).out.find("--ansi and --ansi-cycle stand alone"),
              std::string::npos);
    RunResult hscplay = RunProgram(HSCPLAY_PATH, {"--help"});
    EXPECT_NE(hscplay.out.find("Examples:"), std::string::npos);
    EXPECT_EQ(hscplay.out.find("FILE FILE"), std::string::npos) << hscplay.out;
    for (const std::string& program : {shows[0], shows[1], std::string(HSCPLAY_PATH)})
        EXPECT_EQ(RunProgram(program, {"--help"}).out.find("renamed"), std::string::npos) << program;
}

// CLI11's own wording for a missing value or an unknown word, said plainly.
TEST(Options, ProblemsOfTheParseNameWhatIsWrong) {
    if (!FileExists(TITLECARD_PATH) || !FileExists(HSCPLAY_PATH)) GTEST_SKIP();
    struct Case {
        std::string program;
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {TITLECARD_PATH, {"--frames"}, "--frames needs a value: N (see --help)"},
        {SPHEREINTRO_PATH, {"--headless", "--dump"}, "--dump needs a value: F:PATH"},
        {HSCPLAY_PATH, {"--bogus"}, "unknown option --bogus (see --help)"},
        {TITLECARD_PATH, {"--bogus"}, "unknown option --bogus (see --help)"},
        {HSCPLAY_PATH, {"a.hsc", "b.hsc"}, "unexpected argument b.hsc"},
    };
    for (const Case& c : cases) {
        RunResult run = RunProgram(c.program, c.args);
        EXPECT_EQ(run.exit_code, 2) << c.args[0];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// Every program says its name and version, on stdout, and exits 0.
TEST(Options, VersionIsOneLine) {
    std::vector<std::string> programs = Programs();
    for (const char* other : {TITLECARD_PATH, HSCPLAY_PATH})
        if (FileExists(other)) programs.push_back(other);
    for (const std::string& program : programs) {
        RunResult run = RunProgram(program, {"--version"});
        EXPECT_EQ(run.exit_code, 0) << program;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << program << ": " << run.out;
        EXPECT_NE(run.out.find(" 1."), std::string::npos) << program << ": " << run.out;
        EXPECT_TRUE(run.err.empty()) << program << ": " << run.err;
    }
}

// A key pressed after the last frame would never be seen: refused like a --shot after it.
TEST(Options, TitleCardKeyAfterTheLastFrameIsRefused) {
    if (!FileExists(TITLECARD_PATH)) GTEST_SKIP();
    RunResult run = RunProgram(TITLECARD_PATH, {"--headless", "--key-at", "200", "--frames", "100"});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find("--key-at 200 comes after --frames 100"), std::string::npos) << run.err;
}

}  // namespace
