// Ctrl-C, SIGTERM or SIGHUP in the middle of a run, and a closed pipe on stderr:
// every file the run was writing is put in place complete, no temporary file is
// left beside it, and the program then ends by that same signal (so that a shell
// loop of runs stops at the first Ctrl-C). The same for the three programs; and a
// write error on stdout fails the run.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

uint32_t Le32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

bool WholeLines(const std::string& text) { return !text.empty() && text.back() == '\n'; }

struct Case {
    std::string program;
    std::vector<std::string> args;  // "@" stands for the test's folder
    std::vector<std::string> files;
};

// Runs that are well under way when their first temporary file appears.
std::vector<Case> Runs() {
    std::vector<Case> cases{{SPHEREINTRO_PATH, {"--headless", "--trace", "@/t.txt"}, {"t.txt"}}};
    if (FileExists(TITLECARD_PATH))
        cases.push_back(
            {TITLECARD_PATH, {"--headless", "--wav", "@/out.wav", "--opl-log", "@/opl.log"}, {"opl.log", "out.wav"}});
    if (FileExists(HSCPLAY_PATH) && FileExists(SONG_PATH)) {
        // Rendering an hour as fast as it goes, and playing in real time.
        cases.push_back({HSCPLAY_PATH,
                         {SONG_PATH, "--seconds", "3600", "--wav", "@/out.wav", "--opl-log", "@/opl.log"},
                         {"opl.log", "out.wav"}});
        cases.push_back({HSCPLAY_PATH, {SONG_PATH, "--opl-log", "@/opl.log"}, {"opl.log"}});
    }
    return cases;
}

std::vector<std::string> InFolder(const std::vector<std::string>& args, const TempFolder& folder) {
    std::vector<std::string> placed;
    for (std::string arg : args) {
        if (size_t at = arg.find('@'); at != std::string::npos) arg.replace(at, 1, folder.path());
        placed.push_back(arg);
    }
    return placed;
}

void ExpectFilesComplete(const TempFolder& folder, const Case& c, const std::string& what) {
    std::vector<std::string> files = ListFolder(folder.path());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files) << what;
    for (const std::string& name : c.files) {
        std::string bytes = ReadFile(folder / name);
        if (name.ends_with(".wav")) {
            ASSERT_GE(bytes.size(), 44u) << what;
            EXPECT_EQ(Le32(bytes, 4), bytes.size() - 8) << what;
            EXPECT_EQ(Le32(bytes, 40), bytes.size() - 44) << what;
        } else {
            EXPECT_TRUE(WholeLines(bytes)) << what << " " << name;
        }
    }
}

TEST(Interrupt, SignalEndsTheRunWithItsFilesCompleteAndThenEndsTheProgram) {
    // SIGQUIT ends the program with a core dump where they are made: none here.
    const struct rlimit no_core {0, 0};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &no_core), 0);
    for (const Case& c : Runs()) {
        for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            TempFolder folder;
            RunResult run = StopProgramWhenFileAppears(c.program, InFolder(c.args, folder), folder.path(), ".partial-",
                                                       signal_number);
            std::string what =
                c.program + " " + c.args[0] + " signal " + std::to_string(signal_number) + ": " + run.err;
            EXPECT_EQ(run.end_signal, signal_number) << what;
            ExpectFilesComplete(folder, c, what);
        }
    }
}

// `hscplay ... 2>&1 | head -n 1`: once the reader is gone, the next progress line
// raises SIGPIPE, which ends the run like the signals above.
TEST(Interrupt, ClosedPipeOnStderrEndsTheRunWithItsFilesComplete) {
    if (!FileExists(HSCPLAY_PATH) || !FileExists(SONG_PATH)) GTEST_SKIP() << "no hscplay in this build";
    const Case c{HSCPLAY_PATH, {SONG_PATH, "--opl-log", "@/opl.log"}, {"opl.log"}};
    TempFolder folder;
    std::vector<std::string> args{"-c", "\"$0\" \"$@\" 2>&1 | head -n 1 >/dev/null; exit ${PIPESTATUS[0]}", c.program};
    for (const std::string& arg : InFolder(c.args, folder)) args.push_back(arg);
    RunResult run = RunProgram("/bin/bash", args, {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(run.exit_code, 128 + SIGPIPE) << run.err;
    ExpectFilesComplete(folder, c, run.err);
}

}  // namespace

namespace {

// What the program prints at its end must reach stdout: on a full disk the run
// fails with one line on stderr instead of exit code 0 and a lost sign-off.
TEST(StandardOutput, AWriteErrorOnStdoutFailsTheRun) {
    std::vector<std::vector<std::string>> runs{{SPHEREINTRO_PATH, "--headless", "--esc-at", "3000"}};
    if (FileExists(TITLECARD_PATH)) runs.push_back({TITLECARD_PATH, "--headless", "--no-sound", "--key-at", "10"});
    if (FileExists(HSCPLAY_PATH)) runs.push_back({HSCPLAY_PATH, "--info", SONG_PATH});
    runs.push_back({SPHEREINTRO_PATH, "--help"});
    for (const std::vector<std::string>& run : runs) {
        std::vector<std::string> args{"-c", "\"$0\" \"$@\" > /dev/full"};
        args.insert(args.end(), run.begin(), run.end());
        RunResult result = RunProgram("/bin/bash", args);
        EXPECT_EQ(result.exit_code, 1) << run[0] << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find("standard output"), std::string::npos) << result.err;
    }
}

}  // namespace
