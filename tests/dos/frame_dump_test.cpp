// The test builds of both programs on DOSBox write, at the same display frames
// and with the same keys, the same bytes as the host build's --dump: display
// memory, DAC and start address of the intro, text memory and cursor shape of
// the title card. Two independent machines showing the same state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dos/dosbox.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

std::string CommandTail(uint32_t key_frame, const std::vector<int>& frames) {
    std::string tail = " K" + std::to_string(key_frame);
    for (int frame : frames) tail += " D" + std::to_string(frame);
    return tail;
}

std::vector<std::string> HostArguments(const std::string& key_option, uint32_t key_frame,
                                       const std::vector<int>& frames, const std::string& folder) {
    std::vector<std::string> args{"--headless", key_option, std::to_string(key_frame)};
    for (int frame : frames) {
        args.push_back("--dump");
        args.push_back(std::to_string(frame) + ":" + folder + "/" + std::to_string(frame) + ".host");
    }
    return args;
}

void ExpectSameDumps(const std::vector<int>& frames, const TempFolder& dos, const TempFolder& host) {
    for (int frame : frames) {
        std::string on_dos = ReadFile(dos / ("F" + std::to_string(frame) + ".DMP"));
        std::string on_host = ReadFile(host / (std::to_string(frame) + ".host"));
        ASSERT_FALSE(on_host.empty()) << "frame " << frame;
        EXPECT_TRUE(on_dos == on_host) << "frame " << frame << ": DOSBox wrote " << on_dos.size() << " bytes";
    }
}

// Runs the test build on DOSBox and the host program with the same key and
// dumps, and compares every dump.
void ExpectSameFramesAsHost(const std::string& test_com, const std::string& host_program, const std::string& key_option,
                            uint32_t key_frame, const std::vector<int>& frames) {
    TempFolder dos;
    CopyInto(dos.path(), test_com, "TEST.COM");
    DosBoxSetup setup;
    // No redirection: what the program prints goes to the screen, as on the host.
    setup.commands = {"TEST.COM" + CommandTail(key_frame, frames)};
    DosBoxResult run = RunDosBoxHeadless(dos.path(), setup);
    ASSERT_TRUE(run.ended) << run.log;
    TempFolder host;
    RunResult host_run = RunProgram(host_program, HostArguments(key_option, key_frame, frames, host.path()));
    ASSERT_EQ(host_run.exit_code, 0) << host_run.err;
    ExpectSameDumps(frames, dos, host);
}

// ESC at 900, while the first page is held: it is erased at once, then the
// fly-out and the closing; the run ends after frame 1648.
TEST(DosBoxFrames, IntroMatchesHostFromOpeningToClosing) {
    const uint32_t esc_frame = 900;
    const std::vector<int> frames{
        20,    // black pause
        40,    // background fade-in
        120,   // bars growing
        190,   // bars sliding in
        300,   // fly-in
        600,   // first page being typed
        850,   // page held
        1000,  // after ESC: the page being erased
        1300,  // fly-out
        1500,  // closing: bars sliding out
        1648,  // the last frame, dumped as the program leaves graphics mode
    };
    ExpectSameFramesAsHost(SPHERE_TEST_COM, SPHEREINTRO_BIN, "--esc-at", esc_frame, frames);
}

// A key at frame 50 is seen at the end of the second cycle (frame 88): every
// step of a cycle, the cycle's last frame and the exit screen with "- burp -".
TEST(DosBoxFrames, TitleCardMatchesHostAcrossACycleAndItsExit) {
    const uint32_t key_frame = 50;
    const std::vector<int> frames{1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 44, 45, 88};
    ExpectSameFramesAsHost(TITLE_TEST_COM, TITLECARD_BIN, "--key-at", key_frame, frames);
}

}  // namespace
