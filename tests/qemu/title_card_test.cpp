// The real TITLE.IMG on QEMU with an AdLib at 388h. The song the program plays
// from its timer tick, recorded by QEMU, has the host's note onsets within a
// timer tick and the host's band levels (QEMU's AdLib uses the same lineage of
// FM code as the host's `satoh` emulator, so this judges the program's register
// writes and their timing on another machine, not the chip). Screendumps across
// the sweep's cycles are the host's --shot of a step; a key through the BIOS
// buffer ends the card with "- burp -"; a second key restarts the PC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "tests/qemu/host_frames.h"
#include "tests/qemu/qemu_pc.h"
#include "tests/qemu/sound_analysis.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr double SongMs = 20000;
constexpr double TickMs = 65536.0 / 1193182 * 1000;  // 54.9 ms
constexpr double LooseRiseDb = 5.0;
constexpr double RefineMs = 100;                     // the offset's search about the first sounds
constexpr int HostFrames = 1500;                     // 21.4 s of the card
constexpr double BandsWithinDb = 40;                 // of the loudest: the bands compared
constexpr int Captures = 150;
constexpr auto CaptureEvery = std::chrono::milliseconds(15);
// The host's pictures of the six stored screens: a step lasts four display frames.
const std::vector<int> StepFrames{1, 5, 9, 13, 17, 21};

struct CardRun {
    std::vector<Picture> captures;
    std::string debug_console;
    std::vector<std::string> exit_screen;
    bool restarted = false;
    Sound sound;
};

CardRun RunCard(QemuPc& pc) {
    CardRun run;
    if (!pc.WaitForDebugConsole(" sectors loaded\r\n", std::chrono::seconds(30))) return run;
    // The song first, recorded without a pause: a stopped VM stops its sound.
    std::this_thread::sleep_for(std::chrono::milliseconds(int(SongMs) + 2000));
    for (int i = 0; i < Captures && pc.process().Running(); ++i) {
        std::this_thread::sleep_for(CaptureEvery);
        pc.Pause();
        run.captures.push_back(pc.Screendump());
        pc.Resume();
    }
    pc.SendKey("spc");
    pc.WaitForDebugConsole("exit code", std::chrono::seconds(10));
    // The closing line comes after "exit code": a key typed before it ends is not counted.
    run.exit_screen = pc.TextLinesOnceShowing(ClosingLine, std::chrono::seconds(10));
    run.debug_console = pc.DebugConsole();
    pc.SendKey("spc");
    run.restarted = pc.process().WaitForExit(std::chrono::seconds(20)) && pc.process().exit_code() == 0;
    run.sound = ReadWav(ReadFile(pc.wav_path()));
    return run;
}

Sound HostSong(const TempFolder& folder) {
    RunProgram(TITLECARD_BIN, {"--headless", "--opl", "satoh", "--rate", "44100", "--frames",
                               std::to_string(HostFrames), "--wav", folder / "host.wav"});
    return ReadWav(ReadFile(folder / "host.wav"));
}

std::vector<double> Within(std::vector<double> onsets, double from_ms, double to_ms, double shift_ms) {
    std::vector<double> kept;
    for (double at : onsets)
        if (at >= from_ms && at < to_ms) kept.push_back(at - shift_ms);
    return kept;
}

// How far each onset of `a` lies from the nearest of `b`.
std::vector<double> Distances(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> distances;
    for (double at : a) {
        double nearest = 1e9;
        for (double other : b) nearest = std::min(nearest, std::fabs(other - at));
        distances.push_back(nearest);
    }
    return distances;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::string TrimmedLine(const std::string& line) { return line.substr(0, line.find_last_not_of(' ') + 1); }

void ExpectTheHostsSteps(const CardRun& run) {
    std::map<int, Picture> steps = TitleCardFrames(TITLECARD_BIN, StepFrames);
    ASSERT_EQ(steps.size(), StepFrames.size());
    std::vector<int> seen(StepFrames.size(), 0);
    int unmatched = 0;
    for (const Picture& capture : run.captures) {
        bool matched = false;
        for (size_t step = 0; step < StepFrames.size(); ++step)
            if (capture == steps[StepFrames[step]]) ++seen[step], matched = true;
        unmatched += !matched;
    }
    EXPECT_EQ(int(run.captures.size()), Captures);
    EXPECT_EQ(unmatched, 0);
    for (size_t step = 0; step < StepFrames.size(); ++step) EXPECT_GT(seen[step], 0) << "step " << step;
}

void ExpectBurpAndARestart(const CardRun& run) {
    EXPECT_NE(run.debug_console.find("- burp -\r\nexit code 0\r\n"), std::string::npos) << run.debug_console;
    ASSERT_GE(run.exit_screen.size(), 2u);
    EXPECT_EQ(TrimmedLine(run.exit_screen[0]), "- burp -");
    EXPECT_EQ(TrimmedLine(run.exit_screen[1]), ClosingLine);
    EXPECT_TRUE(run.restarted);
}

// Every clear onset of each recording (a rise of 9 dB) has an onset of the other
// within a timer tick, found with a looser rise (5 dB): an attack near the
// threshold may pass it in one recording and not in the other. A program that
// played its notes on the wrong ticks or at another tempo moves most of them.
void ExpectTheHostsOnsets(const CardRun& run, const Sound& host) {
    ASSERT_FALSE(host.samples.empty());
    ASSERT_EQ(run.sound.rate_hz, host.rate_hz);
    std::vector<double> host_envelope = EnvelopeDb(host), qemu_envelope = EnvelopeDb(run.sound);
    double offset_ms = OffsetMs(host_envelope, qemu_envelope, RefineMs);
    auto host_onsets_of = [&](double rise_db) { return Within(OnsetsMs(host_envelope, rise_db), 0, SongMs, 0); };
    auto qemu_onsets_of = [&](double rise_db) {
        return Within(OnsetsMs(qemu_envelope, rise_db), offset_ms, offset_ms + SongMs, offset_ms);
    };
    std::vector<double> host_onsets = host_onsets_of(OnsetRiseDb), qemu_onsets = qemu_onsets_of(OnsetRiseDb);
    ASSERT_GT(host_onsets.size(), 20u);
    std::vector<double> from_host = Distances(host_onsets, qemu_onsets_of(LooseRiseDb));
    std::vector<double> from_qemu = Distances(qemu_onsets, host_onsets_of(LooseRiseDb));
    auto within_a_tick = [](const std::vector<double>& distances) {
        return double(std::count_if(distances.begin(), distances.end(), [](double d) { return d <= TickMs; })) /
               double(std::max<size_t>(1, distances.size()));
    };
    double worst = std::max(*std::max_element(from_host.begin(), from_host.end()),
                            *std::max_element(from_qemu.begin(), from_qemu.end()));
    testing::Test::RecordProperty("offset_ms", int(offset_ms));
    testing::Test::RecordProperty("host_onsets", int(host_onsets.size()));
    testing::Test::RecordProperty("qemu_onsets", int(qemu_onsets.size()));
    testing::Test::RecordProperty("median_distance_ms", int(std::lround(Median(from_host))));
    testing::Test::RecordProperty("worst_distance_ms", int(std::lround(worst)));
    std::string counts = std::to_string(host_onsets.size()) + " host onsets, " + std::to_string(qemu_onsets.size()) +
                         " in QEMU's recording, the furthest " + std::to_string(int(worst)) + " ms off";
    EXPECT_EQ(within_a_tick(from_host), 1.0) << counts;
    EXPECT_EQ(within_a_tick(from_qemu), 1.0) << counts;
    EXPECT_LE(Median(from_host), TickMs / 4) << counts;
}

// QEMU's AdLib plays the waves at twice the host's amplitude and clips them at
// full scale; its bands then lie 6.02 dB above the host's `satoh`.
void ExpectTheHostsBandsTwiceAsLoud(const CardRun& run, const Sound& host) {
    double offset_ms = OffsetMs(EnvelopeDb(host), EnvelopeDb(run.sound), RefineMs);
    std::vector<Band> host_bands = ThirdOctaveLevels(host, std::max(0.0, -offset_ms), SongMs);
    std::vector<Band> qemu_bands = ThirdOctaveLevels(run.sound, std::max(0.0, offset_ms), SongMs);
    ASSERT_EQ(host_bands.size(), qemu_bands.size());
    double loudest = -1e9;
    for (const Band& band : host_bands) loudest = std::max(loudest, band.level_db);
    std::vector<double> differences;
    std::string table;
    for (size_t b = 0; b < host_bands.size(); ++b) {
        if (host_bands[b].level_db < loudest - BandsWithinDb) continue;
        differences.push_back(qemu_bands[b].level_db - host_bands[b].level_db);
        table += std::to_string(int(host_bands[b].centre_hz)) + " Hz: " + std::to_string(host_bands[b].level_db) +
                 " / " + std::to_string(qemu_bands[b].level_db) + "\n";
    }
    double gain_db = Median(differences), spread_db = 0;
    for (double d : differences) spread_db = std::max(spread_db, std::fabs(d - gain_db));
    testing::Test::RecordProperty("bands", int(differences.size()));
    testing::Test::RecordProperty("gain_cdB", int(std::lround(gain_db * 100)));
    testing::Test::RecordProperty("spread_cdB", int(std::lround(spread_db * 100)));
    testing::Test::RecordProperty("clipped_samples", run.sound.full_scale_samples);
    EXPECT_NEAR(gain_db, 20 * std::log10(2.0), 0.25) << table;
    EXPECT_LE(spread_db, 1.2) << table;  // 0.8 dB measured
    EXPECT_LT(run.sound.full_scale_samples, 200) << "samples at full scale";
}

// One run of the card serves all four checks.
TEST(QemuTitleCard, PicturesKeyAndSongAreTheHosts) {
    QemuSetup setup{TITLE_IMG};
    setup.adlib = true;
    // On the instruction clock the song's timing is the machine's own: a host
    // loaded by other work cannot move a note in QEMU's recording.
    setup.time_limit = std::chrono::seconds(120);
    QemuPc pc(setup);
    ASSERT_TRUE(pc.ready()) << pc.log();
    CardRun run = RunCard(pc);
    TempFolder folder;
    Sound host = HostSong(folder);
    {
        SCOPED_TRACE("the pictures");
        ExpectTheHostsSteps(run);
    }
    {
        SCOPED_TRACE("the key");
        ExpectBurpAndARestart(run);
    }
    {
        SCOPED_TRACE("the onsets");
        ExpectTheHostsOnsets(run, host);
    }
    {
        SCOPED_TRACE("the bands");
        ExpectTheHostsBandsTwiceAsLoud(run, host);
    }
}

}  // namespace
