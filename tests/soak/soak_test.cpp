// Long headless runs. The intro's screen is a function of the loop frame: the
// sphere's turn repeats every 1024 frames and the typed text every 4168, so the
// whole screen repeats every lcm(1024, 4168) = 533504 frames and at no shorter
// step of either alone; a run past that shows the same state byte for byte, with
// its memory no larger than a short run's. The title card plays its song for a
// simulated hour: the song repeats exactly every 640 timer ticks (its order list
// is 640 ticks long and jumps back to the start), and the WAV holds exactly the
// samples of the frames shown.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hw/model/fm/fm_card.h"
#include "hw/model/virtual_clock.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr uint32_t OpeningFrames = 205;  // display frame 205 + k shows loop frame k
constexpr uint32_t TurnFrames = 1024;
constexpr uint32_t TextFrames = 4168;
constexpr uint32_t ScreenPeriodFrames = 533504;
static_assert(ScreenPeriodFrames % TurnFrames == 0 && ScreenPeriodFrames % TextFrames == 0);

constexpr uint32_t SongTicks = 640;
constexpr uint32_t FramesAnHour = 252311;  // 3600 s at 70.086 Hz, rounded up

#ifdef SOAK_SHORT
// Under the sanitizers a run is many times slower: ten simulated minutes.
constexpr uint32_t TitleCardFrames = FramesAnHour / 6;
#else
constexpr uint32_t TitleCardFrames = FramesAnHour;
#endif

TEST(Soak, TheIntrosWholeScreenRepeatsEvery533504LoopFramesInFlatMemory) {
#ifdef SOAK_SHORT
    GTEST_SKIP() << "half a million frames take too long under the sanitizers; the plain build runs this";
#endif
    TempFolder folder;
    const uint32_t k = OpeningFrames + 5000;
    auto dump = [&](uint32_t frame) { return std::to_string(frame) + ":" + (folder / std::to_string(frame)); };
    RunResult shortRun = RunProgram(SPHEREINTRO_PATH, {"--headless", "--frames", std::to_string(k)});
    RunResult run = RunProgram(SPHEREINTRO_PATH, {"--headless", "--frames", std::to_string(k + ScreenPeriodFrames),
                                                  "--dump", dump(k), "--dump", dump(k + TurnFrames), "--dump",
                                                  dump(k + TextFrames), "--dump", dump(k + ScreenPeriodFrames)});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string first = ReadFile(folder / std::to_string(k));
    ASSERT_EQ(first.size(), 262194u);
    EXPECT_TRUE(first == ReadFile(folder / std::to_string(k + ScreenPeriodFrames)));
    EXPECT_FALSE(first == ReadFile(folder / std::to_string(k + TurnFrames)));
    EXPECT_FALSE(first == ReadFile(folder / std::to_string(k + TextFrames)));
    // The long run's dumps are the only thing it holds more of: four of 256 KB.
    EXPECT_LE(run.max_rss_kb, shortRun.max_rss_kb + 2048) << shortRun.max_rss_kb;
}

uint32_t Le32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// The OPL log's lines grouped by the tick they were written in.
std::map<uint32_t, std::string> WritesByTick(const std::string& log) {
    std::map<uint32_t, std::string> ticks;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        uint32_t tick = uint32_t(std::stoul(line.substr(0, line.find(' '))));
        ticks[tick] += line.substr(line.find(' ')) + "\n";
    }
    return ticks;
}

TEST(Soak, TheTitleCardsSongLoopsEvery640TicksForAnHourAndItsWavMatchesTheFrames) {
    // An hour of WAV is 358 MB: kept in memory where there is room for it, so that
    // writing and syncing it to the disk does not hold up the other tests' files.
    TempFolder folder("/dev/shm");
    // The quickest of the emulators: the WAV's length, not its sound, is the point here.
    RunResult run = RunProgram(TITLECARD_PATH, {"--headless", "--frames", std::to_string(TitleCardFrames), "--opl",
                                                "satoh", "--wav", folder / "h.wav", "--opl-log", folder / "h.log"});
    ASSERT_EQ(run.exit_code, 0) << run.err;

    const std::string wav = ReadFile(folder / "h.wav");
    ASSERT_GE(wav.size(), 44u);
    const uint64_t samples =
        hw::model::SamplesBeforeFrame(TitleCardFrames + 1, hw::model::TextFrame, hw::model::FmCard::SampleRateHz);
    EXPECT_EQ(Le32(wav, 40), samples * 2);
    EXPECT_EQ(wav.size(), 44 + samples * 2);

    std::map<uint32_t, std::string> ticks = WritesByTick(ReadFile(folder / "h.log"));
    ASSERT_FALSE(ticks.empty());
    const uint32_t last = ticks.rbegin()->first;
    ASSERT_GT(last, 10 * SongTicks);
    uint32_t differing = 0;
    // The first pass starts on a silent card, so the second keys off notes the first
    // never had; from there on every tick writes what the tick a pass before wrote.
    for (uint32_t tick = 2 * SongTicks + 1; tick <= last; ++tick) {
        auto now = ticks.find(tick), before = ticks.find(tick - SongTicks);
        bool same =
            (now == ticks.end()) == (before == ticks.end()) && (now == ticks.end() || now->second == before->second);
        if (!same) ++differing;
    }
    EXPECT_EQ(differing, 0u);
}

}  // namespace
