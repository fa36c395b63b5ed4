// Ctrl-C or SIGTERM in the middle of a headless run: the run stops at the next
// retrace with 128 + the signal's number, and every file it was writing is put in
// place complete; no temporary file is left beside it.
#include <gtest/gtest.h>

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

TEST(Interrupt, SignalEndsTheRunWithItsFilesComplete) {
    struct Case {
        std::string program;
        std::vector<std::string> args;  // "@" stands for the test's folder
        std::vector<std::string> files;
    };
    std::vector<Case> cases{{SPHEREINTRO_PATH, {"--headless", "--trace", "@/t.txt"}, {"t.txt"}}};
    if (FileExists(TITLECARD_PATH))
        cases.push_back(
            {TITLECARD_PATH, {"--headless", "--wav", "@/out.wav", "--opl-log", "@/opl.log"}, {"opl.log", "out.wav"}});
    for (const Case& c : cases) {
        for (int signal_number : {SIGINT, SIGTERM}) {
            TempFolder folder;
            std::vector<std::string> args;
            for (std::string arg : c.args) {
                if (size_t at = arg.find('@'); at != std::string::npos) arg.replace(at, 1, folder.path());
                args.push_back(arg);
            }
            RunResult run = StopProgramWhenFileAppears(c.program, args, folder.path(), ".partial-", signal_number);
            std::string what = c.program + " signal " + std::to_string(signal_number) + ": " + run.err;
            EXPECT_EQ(run.exit_code, 128 + signal_number) << what;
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
    }
}

}  // namespace
