// hscplay as a user runs it: bad files and bad options give one line and exit
// code 2 with nothing written; a render gives a WAV of the asked length and a
// register log whose first writes are StartSong's, tick 0.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "hw/fm/module_layout.h"
#include "hw/model/fm/opl_emulators.h"
#include "hw/model/fm/timer_schedule.h"
#include "tests/fm_host/test_module.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace hw::model {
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
    std::vector<uint8_t> header_alone = MakeTestModule();
    header_alone.resize(fm::PatternsOffset);
    Write("header.hsc", header_alone);
    std::vector<uint8_t> nowhere = MakeTestModule();
    for (int p = 0; p < fm::PositionCount; ++p)
        nowhere[fm::OrderListOffset + p] = 0x80 + static_cast<uint8_t>(p);  // every entry a jump
    Write("nowhere.hsc", nowhere);
    fs::create_directory(inputs / "folder.hsc");
    // Opening a FIFO for reading waits for a writer: it must be refused at once.
    ASSERT_EQ(mkfifo(In("fifo.hsc").c_str(), 0600), 0);
    const std::string wav = Out("out.wav"), log = Out("out.log");
    struct Case {
        std::vector<std::string> args;
        const char* says;  // part of the one line
    };
    const std::vector<Case> cases = {
        {{In("missing.hsc"), "--wav", wav}, "missing.hsc"},
        {{In("short.hsc"), "--wav", wav, "--opl-log", log}, "too short"},
        {{In("empty.hsc"), "--wav", wav}, "too short"},
        {{In("header.hsc"), "--wav", wav}, "no pattern data"},
        {{In("huge.hsc"), "--wav", wav}, "larger than 65536"},
        {{In("folder.hsc"), "--wav", wav}, "folder.hsc"},
        {{In("fifo.hsc"), "--info"}, "fifo.hsc: not a plain file"},
        {{"/dev/zero", "--wav", wav}, "not a plain file"},
        {{In("nowhere.hsc"), "--wav", wav, "--opl-log", log}, "no playable position"},
        {{In("song.hsc"), "--wav", Out("no/such/folder.wav")}, "folder.wav"},
        {{In("song.hsc"), "--wav", wav, "--opl-log", Out("no/log")}, "no/log"},
        {{In("song.hsc"), "--wav", wav, "--opl-log", wav}, "both"},
        {{In("song.hsc"), "--opl-log", log, "--dro", Out("./out.log")}, "same file"},
        {{In("song.hsc"), "--wav", wav, "--opl", "adlib"}, "adlib"},
        {{In("song.hsc"), "--wav", wav, "--ticks", "abc"}, "abc"},
        {{In("song.hsc"), "--wav", wav, "--ticks", "0"}, "--ticks"},
        {{In("song.hsc"), "--wav", wav, "--seconds", "-1"}, "--seconds"},
        {{In("song.hsc"), "--wav", wav, "--ticks", "5", "--seconds", "1"}, "excludes"},
        {{In("song.hsc"), "--wav", wav, "--frob"}, "--frob"},
        {{In("song.hsc"), "--wav", wav, "--seconds", "50000"}, "WAV"},  // past a WAV's 32-bit sizes
        {{In("song.hsc"), "--wav", wav, "--ticks", "800000"}, "WAV"},
        // The same file by another name; non-finite, malformed and huge numbers; streams.
        {{In("song.hsc"), "--wav", wav, "--opl-log", Out("./out.wav")}, "same file"},
        {{In("song.hsc"), "--opl-log", In("./song.hsc")}, "read"},
        {{In("song.hsc"), "--wav", wav, "--seconds", "nan"}, "nan"},
        {{In("song.hsc"), "--wav", wav, "--seconds", "inf"}, "inf"},
        {{In("song.hsc"), "--wav", wav, "--seconds", "1e400"}, "1e400"},
        {{In("song.hsc"), "--wav", wav, "--seconds", "0x10"}, "0x10"},
        {{In("song.hsc"), "--seconds", "2e6"}, "2e6"},
        {{In("song.hsc"), "--wav", wav, "--ticks", "1e3"}, "1e3"},
        {{In("song.hsc"), "--wav", wav, "--ticks", "4294967297"}, "--ticks"},
        {{In("song.hsc"), "--wav", wav, "--fade", "nan"}, "nan"},
        {{In("song.hsc"), "--wav", wav, "--fade", "-inf"}, "-inf"},
        {{In("song.hsc"), "--wav", wav, "--loops", "1e2"}, "1e2"},
        {{In("song.hsc"), "--wav", "-"}, "standard output"},
        {{In("song.hsc"), "--wav", wav, "--opl-log", "/dev/stdout"}, "/dev/stdout"},
        {{In("song.hsc"), "--opl", "none", "--dro", "-"}, "standard output"},
        {{In("song.hsc"), "--wav", Out(std::string(252, 'w'))}, "too long"},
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

// A write that fails at the end of the run (the disk full, here a file-size
// limit) is one line naming the file that failed, exit code 1, and no file.
TEST_F(Hscplay, AFailedWriteNamesTheFileAndLeavesNothing) {
    // The log alone is rendered with no emulator, as fast as the player runs.
    const std::vector<std::string> outputs[] = {{"--wav", "--loops", "20"},
                                                {"--opl-log", "--opl", "none", "--ticks", "100000"}};
    for (const std::vector<std::string>& output : outputs) {
        const std::string& option = output[0];
        const std::string out = Out("out.file");
        // A shell's ulimit -f limits every file the program writes to 100 blocks;
        // ignoring SIGXFSZ makes the write that passes it fail with EFBIG instead.
        std::vector<std::string> args = {"-c", "ulimit -f 100; trap '' XFSZ; exec \"$@\"", "bash", HSCPLAY_PATH,
                                         In("song.hsc"), option, out};
        args.insert(args.end(), output.begin() + 1, output.end());
        RunResult r = RunProgram("/bin/bash", args);
        EXPECT_EQ(r.exit_code, 1) << option << ": " << r.err;
        EXPECT_EQ(r.err, "hscplay: " + out + ": cannot write: File too large\n") << option;
        EXPECT_TRUE(OutputEmpty()) << option;
    }
}

// A slip of the keyboard must not put a WAV or a log in place of the module.
TEST_F(Hscplay, AnOutputNamingTheModuleItselfIsRefusedAndTheModuleKept) {
    const std::vector<uint8_t> song = MakeTestModule();
    for (const char* option : {"--wav", "--opl-log", "--dro"}) {
        RunResult r = RunHscplay({In("song.hsc"), "--ticks", "4", option, In("song.hsc")});
        EXPECT_EQ(r.exit_code, 2) << option;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find("song.hsc"), std::string::npos) << r.err;
        std::ifstream in(In("song.hsc"), std::ios::binary);
        EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), song) << option;
    }
}

// Rows of patterns the file lacks play as silence, and one line on stderr says so,
// whether the module is played or summarised.
TEST_F(Hscplay, AModuleCutShortPlaysWithOneWarningNamingTheMissingPatterns) {
    std::vector<uint8_t> cut = MakeTestModule();
    cut[fm::OrderListOffset + 1] = 0x01;  // pattern 1, which the file never held
    cut[fm::OrderListOffset + 2] = fm::OrderRestart;
    cut.resize(fm::PatternsOffset + fm::PatternBytes / 2);
    Write("cut.hsc", cut);
    const std::string wav = Out("out.wav");
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--ticks", "8", "--wav", wav},
                                                    std::vector<std::string>{"--info"}}) {
        std::vector<std::string> args{In("cut.hsc")};
        args.insert(args.end(), options.begin(), options.end());
        RunResult r = RunHscplay(args);
        EXPECT_EQ(r.exit_code, 0) << options[0] << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << options[0] << ": " << r.err;
        EXPECT_NE(r.err.find("lacks 2 of the 2 patterns"), std::string::npos) << options[0] << ": " << r.err;
    }
    EXPECT_TRUE(fs::exists(wav));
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
    for (const hw::model::OplEmulator& each : hw::model::OplEmulators()) {
        const std::string emulator(each.name);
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

// With no emulator the log is rendered as fast as the player runs, nothing played:
// the same writes as a render that also makes the sound, one pass unless told;
// so is a capture.
TEST_F(Hscplay, ALogWithoutAnEmulatorHoldsTheWritesOfARenderWithSound) {
    const std::string rendered = Out("render.log"), alone = Out("alone.log");
    ASSERT_EQ(RunHscplay({In("song.hsc"), "--ticks", "20", "--wav", Out("out.wav"), "--opl-log", rendered, "--dro",
                          Out("render.dro")})
                  .exit_code,
              0);
    RunResult r =
        RunHscplay({In("song.hsc"), "--ticks", "20", "--opl", "none", "--opl-log", alone, "--dro", Out("alone.dro")},
                   {"SDL_AUDIODRIVER=no-such-driver"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");  // no sound device was asked for
    EXPECT_EQ(Lines(alone), Lines(rendered));
    EXPECT_EQ(ReadFile(Out("alone.dro")), ReadFile(Out("render.dro")));
    EXPECT_EQ(ReadFile(Out("alone.dro")).substr(0, 8), "DBRAWOPL");
    ASSERT_EQ(RunHscplay({In("song.hsc"), "--opl", "none", "--opl-log", alone}).exit_code, 0);
    EXPECT_EQ(Lines(alone).back().substr(0, 4), "128 ");  // 64 rows of two ticks
    // Nothing to hear: a WAV, or no log, is refused.
    fs::remove(alone);
    EXPECT_EQ(RunHscplay({In("song.hsc"), "--opl", "none", "--wav", Out("x.wav"), "--opl-log", alone}).exit_code, 2);
    EXPECT_EQ(RunHscplay({In("song.hsc"), "--opl", "none"}).exit_code, 2);
    EXPECT_FALSE(fs::exists(alone));
    EXPECT_FALSE(fs::exists(Out("x.wav")));
}

TEST_F(Hscplay, PlayingLiveWritesWhatARenderWrites) {
    // The same ticks, whether a render, the sound device's callback (SDL's dummy
    // device) or, with no sound device at all or one that goes away at its first
    // write (the disk device on /dev/full), the wall clock drives the card.
    const std::string rendered = Out("render.log");
    ASSERT_EQ(RunHscplay({In("song.hsc"), "--ticks", "20", "--wav", Out("out.wav"), "--opl-log", rendered}).exit_code,
              0);
    const std::vector<std::string> expected = Lines(rendered);
    ASSERT_EQ(expected.back().substr(0, 3), "20 ");
    struct Device {
        std::vector<std::string> env;
        const char* says;  // the one line on stderr, if any
    };
    const Device devices[] = {
        {{"SDL_AUDIODRIVER=dummy"}, nullptr},
        {{"SDL_AUDIODRIVER=no-such-driver"}, "no sound device"},
        {{"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/full"}, "went away"},
    };
    for (const Device& device : devices) {
        const std::string& name = device.env.back();
        const std::string live = Out(std::to_string(&device - devices) + ".log");
        RunResult r = RunHscplay({In("song.hsc"), "--ticks", "20", "--opl-log", live}, device.env);
        ASSERT_EQ(r.exit_code, 0) << name << ": " << r.err;
        EXPECT_EQ(Lines(live), expected) << name;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), device.says ? 1 : 0) << name << ": " << r.err;
        if (device.says) {
            EXPECT_NE(r.err.find(device.says), std::string::npos) << name << ": " << r.err;
        }
    }
}

TEST_F(Hscplay, InfoSummarisesTheModuleWithoutPlaying) {
    RunResult r = RunHscplay({In("song.hsc"), "--info"}, {"SDL_AUDIODRIVER=no-such-driver"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // One pattern, channel 0 alone plays notes; 64 rows of two ticks, so the
    // second pass begins on tick 129: 129 * 65536 / 1193182 s = 7.085 s.
    EXPECT_EQ(r.out,
              "order list:  00 FF\n"
              "patterns:    00\n"
              "instruments: 00\n"
              "one pass:    128 ticks, 0:07.0\n");
    EXPECT_EQ(r.err, "");
}

uint32_t WavRate(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    uint8_t header[44] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    return header[24] | header[25] << 8 | header[26] << 16 | uint32_t(header[27]) << 24;
}

std::vector<int16_t> WavSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(44);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), 2 * samples.size());
    return samples;
}

double Rms(const std::vector<int16_t>& samples, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

TEST_F(Hscplay, LoopsFadeAndRateShapeTheRender) {
    const std::string looped = Out("looped.wav"), faded = Out("faded.wav"), at48 = Out("48k.wav");
    ASSERT_EQ(RunHscplay({In("song.hsc"), "--wav", looped, "--loops", "3"}).exit_code, 0);
    // Passes end where ticks 129, 257 and 385 fall.
    EXPECT_EQ(fs::file_size(looped), 44 + 2 * TickSample(385, 49716));

    ASSERT_EQ(RunHscplay({In("song.hsc"), "--wav", faded, "--fade", "2"}).exit_code, 0);
    const std::vector<int16_t> samples = WavSamples(faded);
    ASSERT_EQ(samples.size(), TickSample(129, 49716));
    const size_t end = samples.size(), second = 49716;
    // The last two seconds fall in a straight line: the last half second is far
    // quieter than the second before the fade, and the very end is silent.
    EXPECT_LT(Rms(samples, end - second / 2, end), 0.3 * Rms(samples, end - 3 * second, end - 2 * second));
    EXPECT_LT(Rms(samples, end - 100, end), 50);

    ASSERT_EQ(RunHscplay({In("song.hsc"), "--wav", at48, "--rate", "48000"}).exit_code, 0);
    EXPECT_EQ(WavRate(at48), 48000u);
    const double expected = double(TickSample(129, 49716)) * 48000 / 49716;
    EXPECT_NEAR(double(fs::file_size(at48) - 44) / 2, expected, 2);
    for (const char* bad : {"44000", "96000"}) {
        RunResult r = RunHscplay({In("song.hsc"), "--wav", Out("bad.wav"), "--rate", bad});
        EXPECT_EQ(r.exit_code, 2) << bad;
    }
    RunResult r = RunHscplay({In("song.hsc"), "--fade", "1"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("--fade"), std::string::npos) << r.err;
}

TEST_F(Hscplay, LiveIntoAPipeGetsPlainLinesWithoutControlCodes) {
    RunResult r = RunHscplay({In("song.hsc"), "--ticks", "30"}, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("pos 00  pat 00  row"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\033'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\r'), std::string::npos) << r.out;
}

// hscplay on a terminal of its own (a pseudo-terminal): the listener's keys, and
// the terminal as it was after every way out.
class HscplayOnTerminal : public Hscplay {
protected:
    void Start(const std::vector<std::string>& args) {
        pid = forkpty(&master, nullptr, nullptr, nullptr);
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::vector<char*> argv{const_cast<char*>(HSCPLAY_PATH)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(HSCPLAY_PATH, argv.data());
            _exit(127);
        }
    }
    void TearDown() override {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (master >= 0) close(master);
        Hscplay::TearDown();
    }
    // Reads until `text` has been shown, for up to ten seconds.
    bool WaitFor(const std::string& text) {
        for (int waited = 0; waited < 100 && screen.find(text, seen) == std::string::npos; ++waited) {
            pollfd ready{master, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char bytes[4096];
            ssize_t count = read(master, bytes, sizeof bytes);
            if (count > 0) screen.append(bytes, size_t(count));
        }
        size_t at = screen.find(text, seen);
        if (at == std::string::npos) return false;
        seen = at + text.size();
        return true;
    }
    void Press(const std::string& keys) { ASSERT_EQ(write(master, keys.data(), keys.size()), ssize_t(keys.size())); }
    bool TerminalCooked() {
        termios settings{};
        tcgetattr(master, &settings);
        return (settings.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
    }
    int Wait() {
        WaitFor("\033[?25h");  // the cursor shown again, as the last thing
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
    // The order list 00 01 01 FF.
    std::string TwoPatterns() {
        std::vector<uint8_t> module = MakeTestModule();
        module.insert(module.end(), module.begin() + 1587, module.begin() + 1587 + 1152);
        module[1537] = 0x01;
        module[1538] = 0x01;
        module[1539] = 0xFF;
        return Write("two.hsc", module);
    }

    pid_t pid = -1;
    int master = -1;
    std::string screen;
    size_t seen = 0;
};

TEST_F(HscplayOnTerminal, KeysSkipMutePauseAndQuitWithTheTerminalGivenBack) {
    Start({TwoPatterns()});
    ASSERT_TRUE(WaitFor("pos 00  pat 00  row")) << screen;
    EXPECT_FALSE(TerminalCooked()) << "keys come one by one, unechoed";
    Press("\033[C\033[C");  // two steps before the next row
    ASSERT_TRUE(WaitFor("pos 02  pat 01")) << screen;
    Press("29");
    ASSERT_TRUE(WaitFor("muted 2 9")) << screen;
    Press("\033[D\033[D");
    ASSERT_TRUE(WaitFor("pos 00  pat 00")) << screen;
    Press("2 ");
    ASSERT_TRUE(WaitFor("muted 9  [paused]")) << screen;
    // Paused, the song's clock stands still: the line is redrawn, the time the same.
    const size_t paused_at = screen.rfind('\r');
    for (int redraw = 0; redraw < 8; ++redraw) ASSERT_TRUE(WaitFor("[paused]")) << screen;  // 0.4 s
    const size_t later = screen.rfind('\r');
    EXPECT_EQ(screen.substr(paused_at, screen.find("[paused]", paused_at) - paused_at),
              screen.substr(later, screen.find("[paused]", later) - later));
    Press(" q");
    int status = Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(TerminalCooked());
}

TEST_F(HscplayOnTerminal, CtrlCEndsWithTheLogCompleteAndTheTerminalGivenBack) {
    const std::string log = Out("live.log");
    Start({In("song.hsc"), "--opl-log", log});
    ASSERT_TRUE(WaitFor("row")) << screen;
    Press("\003");
    int status = Wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_TRUE(TerminalCooked());
    std::vector<std::string> lines = Lines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "0 01 20");
}

}  // namespace
}  // namespace hw::model
