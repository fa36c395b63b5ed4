// The music kit's calls on the modelled PC with the real song player: the card
// answers or not, StartSong's writes are tick 0, a second start begins again,
// StopSong with nothing playing does nothing, and headless the card's time
// follows the display frames up to the end of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hw/model/fm/card_clock.h"
#include "hw/model/fm/installed_card.h"
#include "hw/model/fm/timer_schedule.h"
#include "hw/model/run_control.h"
#include "hw/music.h"
#include "hw/vga.h"
#include "output/card_recorder.h"
#include "tests/fm_host/test_module.h"

namespace hw::model {
namespace {

namespace fs = std::filesystem;

struct Write {
    uint32_t tick;
    uint16_t reg;
    uint8_t value;
    bool operator==(const Write&) const = default;
};

// The module the program hands StartSong; --song puts the test module in its place.
const std::vector<uint8_t> ProgramModule = MakeTestModule(0x40);

std::vector<Write>& Writes() {
    static std::vector<Write> writes;
    return writes;
}

const fs::path& WavPath() {
    static const fs::path path = [] {
        std::string pattern = (fs::temp_directory_path() / "music_kit_test.XXXXXX").string();
        return fs::path(mkdtemp(pattern.data())) / "run.wav";
    }();
    return path;
}

// One card for the process, as a program installs it headless: its time
// follows the frames, and its WAV is put in place as the run ends.
void InstallOnce() {
    static bool installed = [] {
        FmCard& card = InstallFmCard({.answers = true, .emulator = &DefaultOplEmulator(), .song = MakeTestModule()});
        static CardFollowsFrames clock(card, TextFrame);
        static output::CardRecording recording;
        output::CardFiles files;
        files.wav_path = WavPath().string();
        base::Status opened = recording.recorder.Open(card, files);
        EXPECT_TRUE(opened) << opened.problem();
        Run().AddObserver(&clock);
        Run().AddObserver(&recording);
        card.SetWriteRecorder([](uint32_t tick, uint16_t reg, uint8_t value) {
            Writes().push_back({tick, reg, value});
        });
        return true;
    }();
    (void)installed;
    Writes().clear();
}

// Display frames pass, as the program's retrace waits make them.
void Retraces(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) hw::WaitRetrace();
}

std::vector<Write> WritesAt(uint32_t tick) {
    std::vector<Write> at;
    for (const Write& w : Writes())
        if (w.tick == tick) at.push_back(w);
    return at;
}

TEST(MusicKit, TheEmulatorsAreFoundByTheirNamesTheDefaultFirst) {
    for (const OplEmulator& emulator : OplEmulators()) EXPECT_EQ(FindOplEmulator(emulator.name), &emulator);
    EXPECT_EQ(&DefaultOplEmulator(), &OplEmulators().front());
    EXPECT_EQ(FindOplEmulator("adlib"), nullptr);
    EXPECT_EQ(OplEmulatorList().find(std::string(OplEmulators().back().name)) + OplEmulators().back().name.size(),
              OplEmulatorList().size());
}

// The README's table of options names the emulators of this build's table, the default first.
TEST(MusicKit, TheReadmeNamesTheEmulatorsOfTheTable) {
    std::ifstream readme(README_PATH);
    std::string row;
    for (std::string line; row.empty() && std::getline(readme, line);)
        if (line.find("`--opl NAME`") != std::string::npos) row = line;  // titlecard's, the first
    std::vector<std::string> named;
    for (size_t at = row.find('`', row.find("`--opl NAME`") + 12); at != std::string::npos;) {
        size_t end = row.find('`', at + 1);
        named.push_back(row.substr(at + 1, end - at - 1));
        at = row.find('`', end + 1);
    }
    std::vector<std::string> table;
    for (const OplEmulator& emulator : OplEmulators()) table.emplace_back(emulator.name);
    EXPECT_EQ(named, table) << row;
    EXPECT_NE(row.find("`" + table.front() + "` (default)"), std::string::npos) << row;
}

TEST(MusicKit, StopSongWithNothingPlayingDoesNothing) {
    InstallOnce();
    hw::StopSong();
    hw::StopSong();
    EXPECT_TRUE(Writes().empty());
}

TEST(MusicKit, StartSongWritesAreTickZeroAndASecondStartBeginsAgain) {
    InstallOnce();
    ASSERT_TRUE(hw::DetectCard());
    hw::StartSong(ProgramModule.data(), static_cast<uint16_t>(ProgramModule.size()));
    const std::vector<Write> start = Writes();
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(start.front(), (Write{0, 0x01, 0x20}));  // waveform select on, as an OPL2 player must
    for (const Write& w : start) EXPECT_EQ(w.tick, 0u);
    // --song: the test module's instruments were loaded, not the program's.
    EXPECT_NE(std::find(start.begin(), start.end(), Write{0, 0x40, 0x10}), start.end());

    Retraces(40);  // 0.57 s: ten timer ticks
    const std::vector<Write> first_ticks = WritesAt(1);
    ASSERT_FALSE(first_ticks.empty());  // the first row comes on the first tick

    // Restart: StartSong's writes again, all tick 0 (the old song silenced
    // first), then the same first tick as before.
    Writes().clear();
    hw::StartSong(ProgramModule.data(), static_cast<uint16_t>(ProgramModule.size()));
    for (const Write& w : Writes()) EXPECT_EQ(w.tick, 0u);
    EXPECT_GE(Writes().size(), start.size());
    EXPECT_TRUE(std::equal(start.rbegin(), start.rend(), Writes().rbegin()));
    Writes().clear();
    Retraces(8);
    EXPECT_EQ(WritesAt(1), first_ticks);

    Writes().clear();
    hw::StopSong();
    EXPECT_FALSE(Writes().empty());
    Writes().clear();
    hw::StopSong();
    EXPECT_TRUE(Writes().empty());
}

TEST(MusicKit, HeadlessTheCardFollowsTheFramesAndTheWavCoversTheRun) {
    InstallOnce();
    hw::StartSong(ProgramModule.data(), static_cast<uint16_t>(ProgramModule.size()));
    const uint64_t rate = FmCard::SampleRateHz;
    FmCard& card = *TheInstalledCard().card;
    // The run's retraces, in a child process that ends the run as DOS would.
    uint32_t last_frame = hw::model::Run().frame() + 140;
    EXPECT_EXIT(
        {
            hw::model::Run().SetProcessEnd(std::exit);
            while (hw::model::Run().frame() < last_frame) {
                Retraces(1);
                if (card.sample_position() != SamplesBeforeFrame(hw::model::Run().frame(), TextFrame, rate))
                    std::_Exit(3);
            }
            hw::StopSong();
            hw::model::Run().Exit(0);
        },
        testing::ExitedWithCode(0), "");
    // The run ended in its last frame: the WAV holds the run up to the end of that frame.
    ASSERT_TRUE(fs::exists(WavPath()));
    EXPECT_EQ(fs::file_size(WavPath()), 44 + 2 * SamplesBeforeFrame(last_frame + 1, TextFrame, rate));
    std::ifstream in(WavPath(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    int peak = 0;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        int16_t s = static_cast<int16_t>(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
        peak = std::max(peak, std::abs(int(s)));
    }
    EXPECT_GT(peak, 1000) << "the song should be heard";
    fs::remove_all(WavPath().parent_path());
}

}  // namespace
}  // namespace hw::model
