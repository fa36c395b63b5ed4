// DOSBox's raw OPL capture of the real TITLE.COM holds the register writes of the
// host's --opl-log over the same ticks, in the same order, at the same times, and
// the host's own capture (--dro) agrees with it write for write and millisecond
// for millisecond.
#include "tests/support/opl_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/dos/dosbox.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A capture of a song already playing: a cache dump (no key-on among it), then
// from the first key-on the writes that changed a register.
TEST(OplCaptureMatch, FindsTheCaptureInTheHostLogAndNoticesADifference) {
    std::vector<OplWriteAt> capture{{0, 0x20, 0x21}, {0, 0x120, 0x55}, {0, 0xB1, 0x32},
                                    {0, 0xA1, 0x6B}, {55, 0xB1, 0x12}, {165, 0xB1, 0x35}};
    // The first B1h=32h does not lead on to the capture's writes; the second does.
    std::vector<OplWriteAt> host{{0, 0xB1, 0x32}, {1, 0x20, 0x21}, {1, 0xA1, 0x6A}, {2, 0xB1, 0x32}, {2, 0xA1, 0x6B},
                                 {3, 0xA1, 0x6B}, {3, 0xB1, 0x12}, {5, 0xA1, 0x6B}, {5, 0xB1, 0x35}};
    std::optional<CaptureMatch> match = MatchCapture(capture, host, TickMs);
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->host_index, 3u);
    EXPECT_EQ(match->writes, 4u);
    host[8].value = 0x36;
    EXPECT_FALSE(MatchCapture(capture, host, TickMs).has_value());
}

// Ctrl+Alt+F7 starts and stops DOSBox's capture; the X server must not take the
// keys for a console switch.
TEST(DosBoxMusic, TitleCardCaptureHoldsTheHostsRegisterWrites) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no X server";
    RunProgram("/usr/bin/setxkbmap", {"-option", "srvrkeys:none"}, {"DISPLAY=" + display.name()});
    TempFolder folder;
    CopyInto(folder.path(), TITLE_COM, "TITLE.COM");
    DosBoxSetup setup;
    setup.cycles = "fixed 20000";
    setup.sound = true;
    setup.commands = StartedThen("TITLE.COM >> OUT.TXT");
    DosBoxResult run = RunDosBoxInWindow(folder.path(), setup, display.name(), [&](const std::string& window) {
        ASSERT_FALSE(window.empty()) << "no DOSBox window";
        ASSERT_TRUE(WaitForFile(folder / StartedMark, std::chrono::seconds(30)));
        std::this_thread::sleep_for(seconds(2));
        TypeKeys(display.name(), window, "ctrl+alt+F7");
        std::this_thread::sleep_for(seconds(6));
        TypeKeys(display.name(), window, "ctrl+alt+F7");
        std::this_thread::sleep_for(milliseconds(500));
        TypeKeys(display.name(), window, "space");
    });
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(ReadFile(folder / "OUT.TXT"), "- burp -\r\n");
    std::vector<std::string> captures = ListFolder(folder / "capture");
    ASSERT_EQ(captures.size(), 1u) << run.log;
    std::vector<OplWriteAt> capture = ReadDroCapture(ReadFile(folder / ("capture/" + captures[0])));

    TempFolder host;
    RunResult host_run = RunProgram(
        TITLECARD_BIN, {"--headless", "--frames", "1400", "--opl-log", host / "opl.log", "--dro", host / "card.dro"});
    ASSERT_EQ(host_run.exit_code, 0) << host_run.err;
    std::optional<CaptureMatch> match = MatchCapture(capture, ReadOplLog(ReadFile(host / "opl.log")), TickMs);
    ASSERT_TRUE(match.has_value()) << capture.size() << " writes captured";
    EXPECT_GT(match->writes, 100u);  // some seconds of the song
    // Both clocks are the system timer's: the capture's milliseconds and the
    // host's ticks of 54.9 ms agree to within DOSBox's millisecond steps.
    EXPECT_LT(match->worst_skew_ms, 5.0);

    // The host's capture in DOSBox's own format: the same writes from the same
    // place on, each time within a millisecond of DOSBox's, as both captures
    // keep whole milliseconds.
    std::optional<CaptureMatch> own = MatchCapture(capture, ReadDroCapture(ReadFile(host / "card.dro")), 1.0);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->host_index, match->host_index);
    EXPECT_EQ(own->writes, match->writes);
    EXPECT_LE(own->worst_skew_ms, 1.0);
}

}  // namespace
