// The title card run headless: which screen each display frame shows, when a key
// ends the show, the exit screen, and the program's options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "run_titlecard.h"
#include "tests/support/opl_capture.h"
#include "titlecard/frame_set.h"
#include "titlecard/song_module.h"

namespace {

constexpr uint8_t Order[11] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0};
constexpr uint32_t CycleFrames = 44;

bool ShowsScreen(const std::vector<uint8_t>& dump, int screen) {
    return dump.size() == 4002 && std::equal(dump.begin(), dump.begin() + 4000, FrameSet[screen]);
}

uint16_t CursorShape(const std::vector<uint8_t>& dump) { return uint16_t(dump[4000] | dump[4001] << 8); }

std::string Dumps(uint32_t first, uint32_t last) {
    std::string arguments;
    for (uint32_t frame = first; frame <= last; ++frame)
        arguments += " --dump " + std::to_string(frame) + ":" + std::to_string(frame) + ".bin";
    return arguments;
}

// Each step holds its screen for four display frames, in ping-pong order, cycle after
// cycle; the cursor stays hidden all the while. A step's copy follows the retrace that
// ended the step before, so the retrace that begins display frame 4s is followed by
// the copy of step s: frame f shows step f / 4 (frames 1 to 3 the first step's rest).
TEST(TitleCardShow, EachScreenStaysUpFourFramesInPingPongOrder) {
    TitlecardRun run;
    const uint32_t frames = 3 * CycleFrames;
    RunResult result = run.Run("--headless --no-sound --frames " + std::to_string(frames) + Dumps(1, frames));
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "");  // cut short by the frame limit: no exit text
    for (uint32_t frame = 1; frame <= frames; ++frame) {
        std::vector<uint8_t> dump = run.Read(std::to_string(frame) + ".bin");
        int screen = Order[frame / 4 % 11];
        ASSERT_TRUE(ShowsScreen(dump, screen)) << "display frame " << frame << " should show screen " << screen;
        ASSERT_EQ(CursorShape(dump), 0x0800) << "display frame " << frame;
    }
}

// A key is looked for once a cycle, after screen 0 has had its four frames: the
// display frame that ends that cycle shows the exit screen, and the run ends there.
TEST(TitleCardShow, AKeyIsNoticedOnlyAtTheEndOfItsCycle) {
    struct Case {
        uint32_t key_at;
        uint32_t exit_frame;
    } cases[] = {{1, 44}, {43, 44}, {44, 44}, {45, 88}, {100, 132}, {700, 704}};
    for (const Case& c : cases) {
        TitlecardRun run;
        std::string e = std::to_string(c.exit_frame);
        RunResult result =
            run.Run("--headless --no-sound --frames 2000 --key-at " + std::to_string(c.key_at) + " --dump " +
                    std::to_string(c.exit_frame - 1) + ":before.bin --dump " + e + ":exit.bin");
        SCOPED_TRACE("key at " + std::to_string(c.key_at));
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out, "- burp -\n");
        EXPECT_TRUE(ShowsScreen(run.Read("before.bin"), 0));
        // Had the show gone on, this frame would show screen 0 of the next cycle.
        std::vector<uint8_t> exit = run.Read("exit.bin");
        ASSERT_EQ(exit.size(), 4002u);
        EXPECT_EQ(std::string(exit.begin(), exit.begin() + 16), std::string("-\x07 \x07"
                                                                            "b\x07u\x07r\x07p\x07 \x07-\x07"));
    }
}

TEST(TitleCardShow, ACaptureTheRunNeverReachesIsAFailure) {
    TitlecardRun run;
    RunResult result = run.Run("--headless --no-sound --key-at 1 --dump 44:exit.bin --shot 45:late.png");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "- burp -\n");
    EXPECT_TRUE(run.Exists("exit.bin"));
    EXPECT_FALSE(run.Exists("late.png"));
    EXPECT_EQ(result.err, "titlecard: late.png: not written: the run ended after frame 44, before frame 45\n");
}

TEST(TitleCardShow, ExitLeavesTheLineOnAClearedScreenWithTheNormalCursor) {
    TitlecardRun run;
    RunResult result = run.Run("--headless --no-sound --key-at 5 --key-at 6 --dump 44:exit.bin");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "- burp -\n");
    std::vector<uint8_t> dump = run.Read("exit.bin");
    ASSERT_EQ(dump.size(), 4002u);
    const char line[] = "- burp -";
    for (int cell = 0; cell < 2000; ++cell) {
        uint8_t expected = cell < 8 ? uint8_t(line[cell]) : ' ';
        ASSERT_EQ(dump[cell * 2], expected) << "cell " << cell;
        ASSERT_EQ(dump[cell * 2 + 1], 0x07) << "cell " << cell;
    }
    EXPECT_EQ(CursorShape(dump), 0x0607);
}

TEST(TitleCardShow, ShotIsA720By400Picture) {
    TitlecardRun run;
    RunResult result = run.Run("--headless --no-sound --frames 3 --shot 2:card.png");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    std::vector<uint8_t> png = run.Read("card.png");
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    auto be32 = [&](size_t at) { return uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
    EXPECT_EQ(be32(16), 720u);
    EXPECT_EQ(be32(20), 400u);
    EXPECT_EQ(png[24], 4);  // the 16 text colours as 4-bit indices
    EXPECT_EQ(png[25], 3);  // into a palette of their RGB
}

// With the card answering, the song plays until the exit and the run still ends by
// the key; the DOSBox-style capture holds the log's writes, tick n at n ticks of
// the 8253 after the first (to the nearest millisecond, and a sample), but for
// the silencing writes at the end, made as the key is read between two ticks.
TEST(TitleCardShow, PlaysTheSongAndEndsByTheKey) {
    TitlecardRun run;
    RunResult result = run.Run("--headless --frames 2000 --key-at 700 --wav out.wav --opl-log opl.log --dro card.dro");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "- burp -\n");
    // 704 display frames of mode 03h at 70.086 Hz: about 10 s of 16-bit sound.
    EXPECT_GT(run.Read("out.wav").size(), 100000u);
    std::vector<uint8_t> log = run.Read("opl.log");
    EXPECT_EQ(std::string(log.begin(), log.begin() + 2), "0 ");  // the first writes come from the start

    const std::vector<uint8_t> dro = run.Read("card.dro");
    const std::vector<OplWriteAt> logged = ReadOplLog(std::string(log.begin(), log.end()));
    const std::vector<OplWriteAt> captured = ReadDroCapture(std::string(dro.begin(), dro.end()));
    ASSERT_EQ(captured.size(), logged.size());
    ASSERT_GT(logged.size(), 100u);
    for (size_t i = 0; i < logged.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(captured[i].reg, logged[i].reg);
        EXPECT_EQ(captured[i].value, logged[i].value);
        if (logged[i].time < logged.back().time) {
            EXPECT_NEAR(captured[i].time - captured[0].time, logged[i].time * TickMs, 1.0 + 1000.0 / 49716);
        }
    }
}

// The stored song handed to the kit is replaced by the file's module: the same bytes
// make the same register writes, other bytes other writes.
TEST(TitleCardShow, SongOptionPlaysTheFileInstead) {
    TitlecardRun run;
    ASSERT_EQ(run.Run("--headless --frames 200 --opl-log stored.log").exit_code, 0);
    std::vector<uint8_t> module(SongModule, SongModule + sizeof SongModule);
    std::ofstream(run.Path("same.hsc"), std::ios::binary)
        .write(reinterpret_cast<const char*>(module.data()), module.size());
    module[8] ^= 0x01;  // instrument 0 with the other connection
    module[3] ^= 0x3F;  // and another modulator level
    std::ofstream(run.Path("other.hsc"), std::ios::binary)
        .write(reinterpret_cast<const char*>(module.data()), module.size());
    ASSERT_EQ(run.Run("--headless --frames 200 --song same.hsc --opl-log same.log").exit_code, 0);
    ASSERT_EQ(run.Run("--headless --frames 200 --song other.hsc --opl-log other.log").exit_code, 0);
    EXPECT_EQ(run.Read("same.log"), run.Read("stored.log"));
    EXPECT_NE(run.Read("other.log"), run.Read("stored.log"));
}

// An output naming the module given by --song is refused before anything is
// written, so the module is never overwritten.
TEST(TitleCardShow, AnOutputNamingTheSongItselfIsRefusedAndTheSongKept) {
    const std::vector<uint8_t> module(SongModule, SongModule + sizeof SongModule);
    for (const char* output :
         {"--wav song.hsc", "--opl-log song.hsc", "--dro song.hsc", "--dump 5:song.hsc", "--shot 5:song.hsc"}) {
        TitlecardRun run;
        std::ofstream(run.Path("song.hsc"), std::ios::binary)
            .write(reinterpret_cast<const char*>(module.data()), module.size());
        RunResult result = run.Run(std::string("--headless --frames 10 --song song.hsc ") + output);
        SCOPED_TRACE(output);
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(run.Read("song.hsc"), module);
        EXPECT_EQ(run.Files(), std::vector<std::string>{"song.hsc"});
    }
}

// Bad command lines: one line naming the problem, exit code 2, and no file written.
TEST(TitleCardShow, BadOptionsStopBeforeAnythingIsWritten) {
    const char* cases[] = {
        "--key-at 0",
        "--key-at soon",
        "--frames 0",
        "--song missing.hsc",
        "--song short.hsc",
        "--song .",
        "--opl nosuch",
        "--dump 5:nofolder/x.bin",
        "--dump five:x.bin",
        "--wav nofolder/out.wav",
        "--bogus",
        // The same file by another name, non-finite and malformed numbers, streams.
        "--opl-log ./ok.wav",
        "--dump 20:./ok.bin",
        "--key-at nan",
        "--key-at 1e3",
        "--frames 0x10",
        "--opl-log -",
        "--opl-log /dev/stdout",
        "--dro ./ok.wav",
        "--dro -",
    };
    for (const char* arguments : cases) {
        TitlecardRun run;
        std::ofstream(run.Path("short.hsc")) << "too short to hold the instruments";
        RunResult result = run.Run(std::string("--headless --frames 50 --dump 10:ok.bin --wav ok.wav ") + arguments);
        SCOPED_TRACE(arguments);
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("titlecard: ", 0), 0u) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(run.Files(), std::vector<std::string>{"short.hsc"});
    }
}

TEST(TitleCardShow, WithoutADisplayItAsksForHeadless) {
    TitlecardRun run;
    RunResult result = run.Run("--frames 10", {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find("--headless"), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

TEST(TitleCardShow, HelpListsTheOptions) {
    TitlecardRun run;
    RunResult result = run.Run("--help");
    EXPECT_EQ(result.exit_code, 0);
    for (const char* option : {"--headless", "--frames", "--key-at", "--dump", "--shot", "--no-sound", "--wav",
                               "--opl-log", "--dro", "--song", "--opl"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

}  // namespace
