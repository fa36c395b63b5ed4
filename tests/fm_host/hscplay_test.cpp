// hscplay as a user runs it: bad files and bad options give one line and exit
// code 2 with nothing written; a render gives a WAV of the asked length and a
// register log whose first writes are StartSong's, tick 0.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "hw/host/fm/timer_schedule.h"
#include "tests/fm_host/test_module.h"
#include "tests/support/run_program.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Runs hscplay with `args`, with `env` changes to this process's environment.
RunResult RunHscplay(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return RunProgram(HSCPLAY_PATH, args, env);
}

class Hscplay : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hscplay_test.XXXXXX").string();
        dir = mkdtemp(pattern.data());
        inputs = dir.string() + ".in";
        fs::create_directory(inputs);
        Write("song.hsc", MakeTestModule());
    }
    void TearDown() override {
        fs::remove_all(dir);
        fs::remove_all(inputs);
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::path path = inputs / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path.string();
    }
    std::string In(const std::string& name) const { return (inputs / name).string(); }
    std::string Out(const std::string& name) const { return (dir / name).string(); }
    bool OutputEmpty() const { return fs::is_empty(dir); }

    fs::path dir;  // where outputs go: must stay empty on every error
    fs::path inputs;
};

TEST_F(Hscplay, BadFilesAndBadOptionsAreOneLineAndExitTwoWithNothingWritten) {
    Write("short.hsc", std::vector<uint8_t>(1586));
    Write("huge.hsc", std::vector<uint8_t>(65537));
    Write("empty.hsc", {});
    std::vector<uint8_t> nowhere = MakeTestModule();
    for (int p = 0; p < 51; ++p) nowhere[1536 + p] = 0x80 + static_cast<uint8_t>(p);  // every entry a jump
    Write("nowhere.hsc", nowhere);
    fs::create_directory(inputs / "folder.hsc");
    const std::string wav = Out("out.wav"), log = Out("out.log");
    struct Case {
        std::vector<std::string> args;
        const char* says;  // part of the one line
    };
    const std::vector<Case> cases = {
        {{In("missing.hsc"), "--wav", wav}, "missing.hsc"},
        {{In("short.hsc"), "--wav", wav, "--opl-log", log}, "too short"},
        {{In("empty.hsc"), "--wav", wav}, "too short"},
        {{In("huge.hsc"), "--wav", wav}, "larger than 65536"},
        {{In("folder.hsc"), "--wav", wav}, "folder.hsc"},
        {{In("nowhere.hsc"), "--wav", wav, "--opl-log", log}, "no playable position"},
        {{In("song.hsc"), "--wav", Out("no/such/folder.wav")}, "folder.wav"},
        {{In("song.hsc"), "--wav", wav, "--opl-log", Out("no/log")}, "no/log"},
        {{In("song.hsc"), "--wav", wav, "--opl-log", wav}, "both"},
        {{In("song.hsc"), "--wav", wav, "--opl", "adlib"}, "adlib"},
        {{In("song.hsc"), "--wav", wav, "--ticks", "abc"}, "abc"},
        {{In("song.hsc"), "--wav", wav, "--ticks", "0"}, "--ticks"},
        {{In("song.hsc"), "--wav", wav, "--seconds", "-1"}, "--seconds"},
        {{In("song.hsc"), "--wav", wav, "--ticks", "5", "--seconds", "1"}, "excludes"},
        {{In("song.hsc"), "--wav", wav, "--frob"}, "--frob"},
        {{In("song.hsc"), "--wav", wav, "--seconds", "50000"}, "WAV"},  // past a WAV's 32-bit sizes
        {{In("song.hsc"), "--wav", wav, "--ticks", "800000"}, "WAV"},
        {{"--wav", wav}, "FILE"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        RunResult r = RunHscplay(c.args);
        EXPECT_EQ(r.exit_code, 2) << shown;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << shown << "\n" << r.err;
        EXPECT_TRUE(OutputEmpty()) << shown;
    }
}

// A slip of the keyboard must not put a WAV or a log in place of the module.
TEST_F(Hscplay, AnOutputNamingTheModuleItselfIsRefusedAndTheModuleKept) {
    const std::vector<uint8_t> song = MakeTestModule();
    for (const char* option : {"--wav", "--opl-log"}) {
        RunResult r = RunHscplay({In("song.hsc"), "--ticks", "4", option, In("song.hsc")});
        EXPECT_EQ(r.exit_code, 2) << option;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find("song.hsc"), std::string::npos) << r.err;
        std::ifstream in(In("song.hsc"), std::ios::binary);
        EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), song) << option;
    }
}

TEST_F(Hscplay, HelpIsShown) {
    RunResult r = RunHscplay({"--help"});
    EXPECT_EQ(r.exit_code, 0);
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(Hscplay, RendersTheAskedTicksToAWavAndALog) {
    for (const std::string emulator : {"nuked", "satoh", "woody", "ken"}) {
        const std::string wav = Out("out.wav"), log = Out("out.log");
        RunResult r = RunHscplay({In("song.hsc"), "--ticks", "36", "--wav", wav, "--opl-log", log, "--opl", emulator});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        // 36 ticks, each followed by its own period: up to where tick 37 would fall.
        EXPECT_EQ(fs::file_size(wav), 44 + 2 * TickSample(37, 49716)) << emulator;
        std::vector<std::string> lines = Lines(log);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "0 01 20");
        uint32_t last_tick = 0;
        for (const std::string& line : lines) {
            std::istringstream fields(line);
            uint32_t tick;
            std::string reg, value;
            fields >> tick >> reg >> value;
            EXPECT_GE(tick, last_tick) << line;
            EXPECT_LE(tick, 36u) << line;
            EXPECT_EQ(reg.size() == 2 || reg.size() == 3, true) << line;
            EXPECT_EQ(value.size(), 2u) << line;
            last_tick = tick;
        }
        EXPECT_GE(last_tick, 35u);  // a row every two ticks, the first on tick 1
        fs::remove(wav);
        fs::remove(log);
    }
}

TEST_F(Hscplay, AWavWithoutALengthHoldsOnePassOfTheSong) {
    const std::string wav = Out("out.wav");
    RunResult r = RunHscplay({In("song.hsc"), "--wav", wav});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // 64 rows at two ticks a row, the first on tick 1: the pass ends where tick 129 falls.
    EXPECT_EQ(fs::file_size(wav), 44 + 2 * TickSample(129, 49716));
}

TEST_F(Hscplay, SecondsSetTheLength) {
    const std::string wav = Out("out.wav");
    RunResult r = RunHscplay({In("song.hsc"), "--seconds", "1.5", "--wav", wav});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(fs::file_size(wav), 44 + 2 * 74574u);  // 1.5 s at 49716 Hz
}

// A log on its own is rendered without a chip emulator, as fast as the player
// runs: the same writes as a render that also makes the sound.
TEST_F(Hscplay, ALogAloneHoldsTheWritesOfARenderWithSound) {
    const std::string rendered = Out("render.log"), alone = Out("alone.log");
    ASSERT_EQ(RunHscplay({In("song.hsc"), "--ticks", "20", "--wav", Out("out.wav"), "--opl-log", rendered}).exit_code,
              0);
    const std::vector<std::string> expected = Lines(rendered);
    ASSERT_EQ(expected.back().substr(0, 3), "20 ");
    RunResult r = RunHscplay({In("song.hsc"), "--ticks", "20", "--opl-log", alone}, {"SDL_AUDIODRIVER=no-such-driver"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find("playing silently"), std::string::npos) << r.err;  // no device was asked for
    EXPECT_EQ(Lines(alone), expected);
    // Without a length the log holds one pass, as a WAV does: up to tick 128.
    ASSERT_EQ(RunHscplay({In("song.hsc"), "--opl-log", alone}).exit_code, 0);
    EXPECT_EQ(Lines(alone).back().substr(0, 4), "128 ");
}

// Played live, by the sound device's callback (SDL's dummy device) or, with no
// sound device at all, by the wall clock, the asked ticks pass and the run ends.
TEST_F(Hscplay, PlaysLiveForTheAskedTicks) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        RunResult r = RunHscplay({In("song.hsc"), "--ticks", "20"}, {std::string("SDL_AUDIODRIVER=") + driver});
        EXPECT_EQ(r.exit_code, 0) << driver << ": " << r.err;
        EXPECT_TRUE(OutputEmpty());
    }
}

}  // namespace
}  // namespace host
