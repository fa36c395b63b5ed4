// --record, what every kind holds: every display frame from --from on (in the
// exact kinds pixel for pixel the --shot picture of the same frame) at the
// display's exact rate, the title card's sound sample for sample in step with the
// pictures, the screen DOS leaves held at the end as a window shows it; the file
// written by the rules of every output; clear errors. Decoded with the ffmpeg
// program; skipped where it is not installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/decoded_video.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr size_t IntroFrameBytes = 640 * 400 * 3;
constexpr size_t TextFrameBytes = 720 * 400 * 3;
// Samples of the card before display frame n begins (frames of 900 x 449 dots at
// 28.322 MHz, samples at 49716 Hz), as a WAV holds them from the card's start.
uint64_t CardSamplesBeforeFrame(uint64_t frame) { return frame * 404100 * 49716 / 28322000; }

std::string Frame(const std::string& video, size_t frame_bytes, size_t index) {
    return video.substr(index * frame_bytes, frame_bytes);
}

TEST(Recording, ExactKindsHoldEveryFrameAsItsShotAtTheExactRate) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "no ffmpeg to decode with";
    TempFolder folder;
    const std::vector<int> shots{100, 206, 240};
    constexpr int From = 100;
    for (const std::vector<std::string>& kind :
         {std::vector<std::string>{"intro.mkv"}, std::vector<std::string>{"intro.mp4", "--lossless"}}) {
        SCOPED_TRACE(kind[0]);
        std::vector<std::string> args{"--headless", "--from", std::to_string(From), "--frames", "240",
                                      "--record",   folder / kind[0]};
        args.insert(args.end(), kind.begin() + 1, kind.end());
        auto shot_path = [&folder](int frame) { return folder / ("shot" + std::to_string(frame) + ".png"); };
        for (int frame : shots) args.insert(args.end(), {"--shot", std::to_string(frame) + ":" + shot_path(frame)});
        RunResult run = RunProgram(SPHEREINTRO_PATH, args);
        ASSERT_EQ(run.exit_code, 0) << run.err;

        const std::string video = DecodePictures(folder / kind[0]);
        ASSERT_EQ(video.size(), (240 - From + 1) * IntroFrameBytes);
        for (int frame : shots)
            EXPECT_TRUE(Frame(video, IntroFrameBytes, size_t(frame - From)) == DecodePng(shot_path(frame)))
                << "frame " << frame;
    }
    // 25.175 MHz / (800 x 449), stored exactly by the MP4's track clock.
    EXPECT_EQ(Probe(folder / "intro.mp4", "v:0", "r_frame_rate"), "125875/1796");
    EXPECT_EQ(Probe(folder / "intro.mp4", "v:0", "pix_fmt"), "gbrp");
}

// The card ends by itself: its frames and sound, then the screen DOS leaves ("- burp -"
// and the cursor below it) for three seconds, the cursor on for 8 frames and off
// for 8, in silence.
TEST(Recording, TheCardsSoundInStepWithItsPicturesThenTheScreenItLeaves) {
    if (!HaveFfmpeg()) GTEST_SKIP();
    TempFolder folder;
    RunResult run = RunProgram(TITLECARD_PATH, {"--headless", "--key-at", "100", "--record", folder / "card.mkv",
                                                "--wav", folder / "card.wav"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "- burp -\n");
    constexpr size_t CardFrames = 132;  // the key is seen at the end of the third 44-frame cycle
    constexpr size_t HeldFrames = 210;  // 3 s at 70.087 frames a second
    const std::string video = DecodePictures(folder / "card.mkv");
    ASSERT_EQ(video.size(), (CardFrames + HeldFrames) * TextFrameBytes);

    const std::string on = Frame(video, TextFrameBytes, CardFrames);
    const std::string off = Frame(video, TextFrameBytes, CardFrames + 8);
    EXPECT_NE(on, Frame(video, TextFrameBytes, CardFrames - 1));
    EXPECT_NE(on, off);
    for (size_t held = 0; held < HeldFrames; ++held)
        EXPECT_TRUE(Frame(video, TextFrameBytes, CardFrames + held) == (held / 8 % 2 == 0 ? on : off)) << held;
    // The two differ in the cursor's cell alone: row 1, column 0 (9x16 pixels).
    for (size_t pixel = 0; pixel < on.size() / 3; ++pixel) {
        const size_t x = pixel % 720, y = pixel / 720;
        if (on.compare(pixel * 3, 3, off, pixel * 3, 3) != 0) {
            EXPECT_TRUE(x < 9 && y >= 16 && y < 32) << x << "," << y;
        }
    }

    // The video starts with display frame 1: the WAV's samples before it are not in
    // it; the rest are, then silence to the end of the held screen.
    const std::string sound = DecodeSound(folder / "card.mkv");
    const std::string wav = DecodeSound(folder / "card.wav");
    const size_t skipped = CardSamplesBeforeFrame(1) * 2;
    ASSERT_EQ(sound.size(), (CardSamplesBeforeFrame(CardFrames + HeldFrames + 1) - CardSamplesBeforeFrame(1)) * 2);
    ASSERT_LE(wav.size() - skipped, sound.size());
    EXPECT_TRUE(sound.compare(0, wav.size() - skipped, wav, skipped) == 0);
    EXPECT_EQ(sound.find_first_not_of('\0', wav.size() - skipped), std::string::npos);
}

// The intro's sign-off screen, 720 pixels of text in a 640-pixel video: held for
// --end-hold S, and no further than --frames.
TEST(Recording, TheEndingIsHeldAsAskedAndUpToTheFrameLimit) {
    if (!HaveFfmpeg()) GTEST_SKIP();
    TempFolder folder;
    constexpr size_t IntroFrames = 1495;  // ESC held from the start: the intro's shortest run
    constexpr size_t From = IntroFrames - 4;
    struct Case {
        std::vector<std::string> args;
        size_t frames;  // after the intro's
    };
    for (const Case& c : {Case{{"--end-hold", "0"}, 0}, Case{{"--end-hold", "0.5"}, 35},
                          Case{{"--frames", std::to_string(IntroFrames + 20)}, 20}}) {
        std::vector<std::string> args{"--headless", "--esc-hold", "--record", folder / "intro.mkv",
                                      "--from",     std::to_string(From)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult run = RunProgram(SPHEREINTRO_PATH, args);
        ASSERT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(Probe(folder / "intro.mkv", "v:0", "width"), "640");
        const std::string video = DecodePictures(folder / "intro.mkv");
        const size_t last = IntroFrames - From;  // the closing's last frame, all black
        EXPECT_EQ(video.size(), (last + 1 + c.frames) * IntroFrameBytes) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(Frame(video, IntroFrameBytes, last).find_first_not_of('\0'), std::string::npos);
        // The sign-off's light grey letters on black.
        if (c.frames != 0) {
            EXPECT_NE(Frame(video, IntroFrameBytes, last + 1).find(std::string(3, char(0xAA))), std::string::npos);
        }
    }
}

// The rules of every output hold for recordings: a link writes the file it names,
// a replaced file keeps its mode (and, for root, its owner), the file is synced
// before it is renamed into place and its folder after (seen by strace, where it
// is installed: ffmpeg's own writes, the MP4's index moved to the front among
// them, must all be in the file the program syncs); a failed encoder leaves the
// old file as it was and nothing beside it.
TEST(Recording, TheFileFollowsTheRulesOfEveryOutput) {
    if (!HaveFfmpeg()) GTEST_SKIP();
    std::string strace = RunProgram("/bin/sh", {"-c", "command -v strace"}).out;
    if (!strace.empty()) strace.pop_back();  // its newline
    const bool have_strace = !strace.empty();
    const bool root = ::geteuid() == 0;
    constexpr uid_t Nobody = 65534;
    for (const std::string kind : {"mkv", "mp4"}) {
        SCOPED_TRACE(kind);
        TempFolder folder;
        const std::string real = folder / ("sub/real." + kind), link = folder / ("rec." + kind);
        std::filesystem::create_directory(folder / "sub");
        std::ofstream(real) << "old";
        ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
        if (root) {
            ASSERT_EQ(::chown(real.c_str(), Nobody, Nobody), 0);
        }
        ASSERT_EQ(::symlink(("sub/real." + kind).c_str(), link.c_str()), 0);

        const std::vector<std::string> run_args{TITLECARD_PATH, "--headless", "--frames", "20", "--record", link};
        std::vector<std::string> args{"-f", "-y", "-o", folder / "sys.log", "-e", "trace=fsync,rename"};
        args.insert(args.end(), run_args.begin(), run_args.end());
        // LeakSanitizer cannot run under ptrace: a sanitized build's leak check is left out there.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string no_leak_check = "ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":detect_leaks=0";
        RunResult run = have_strace ? RunProgram(strace, args, {no_leak_check})
                                    : RunProgram(run_args[0], {run_args.begin() + 1, run_args.end()});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(Probe(real, "v:0", "codec_name"), "h264");
        struct stat st {};
        ASSERT_EQ(::stat(real.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        if (root) {
            EXPECT_EQ(st.st_uid, Nobody);
        }
        EXPECT_EQ(ListFolder(folder / "sub"), std::vector<std::string>{"real." + kind});
        if (have_strace) {
            const std::string log = ReadFile(folder / "sys.log");
            const std::string sub = folder / "sub";
            const size_t renamed = log.find("/real." + kind + "\") = 0");
            ASSERT_NE(renamed, std::string::npos) << log;
            EXPECT_LT(log.find("<" + sub + "/.real." + kind + ".partial-"), renamed) << log;  // fsync(fd</path>)
            EXPECT_NE(log.find("fsync(", renamed), std::string::npos) << log;
            EXPECT_NE(log.find("<" + sub + ">)", renamed), std::string::npos) << log;
        }
    }

    TempFolder folder;
    std::filesystem::create_directory(folder / "sub");
    std::ofstream(folder / "sub/real.mkv") << "old";
    ASSERT_EQ(::symlink("sub/real.mkv", (folder / "rec.mkv").c_str()), 0);
    // An encoder that fails: exit code 1, a line naming the file, the old file kept.
    std::ofstream(folder / "ffmpeg") << "#!/bin/sh\ncat >/dev/null\necho 'no space left' >&2\nexit 1\n";
    ASSERT_EQ(::chmod((folder / "ffmpeg").c_str(), 0755), 0);
    const std::string before = ReadFile(folder / "sub/real.mkv");
    RunResult failed = RunProgram(TITLECARD_PATH, {"--headless", "--frames", "20", "--record", folder / "rec.mkv"},
                                  {"PATH=" + folder.path()});
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_NE(failed.err.find("rec.mkv: recording failed: ffmpeg: no space left"), std::string::npos) << failed.err;
    EXPECT_EQ(ReadFile(folder / "sub/real.mkv"), before);
    EXPECT_EQ(ListFolder(folder / "sub"), std::vector<std::string>{"real.mkv"});
}

// An encoder that hangs, taking none of the pictures or all of them and then never
// ending, and ignoring SIGTERM: a stop signal still ends the run. The encoder is
// given a few seconds, then stopped and killed; the recording fails with a line
// naming it, nothing is left under its name or beside it, and the program ends by
// the signal. The fake is found first on PATH, as ffmpeg is.
TEST(Recording, AStopSignalEndsEveryWaitOnAnEncoderThatHangs) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "bin");
    std::filesystem::create_directories(folder / "out");
    const std::string started = folder / "bin/started";
    struct Case {
        const char* takes;  // what the fake encoder reads before it hangs
        int signal_number;
    };
    for (const Case& c : {Case{"", SIGTERM}, Case{"cat >/dev/null", SIGINT}, Case{"cat >/dev/null", SIGHUP}}) {
        SCOPED_TRACE(std::string(c.takes) + " " + strsignal(c.signal_number));
        std::filesystem::remove(started);
        std::ofstream(folder / "bin/ffmpeg") << "#!/bin/sh\ntrap '' TERM INT HUP\n"
                                             << c.takes << "\n: >" << started << "\nexec sleep 1000\n";
        ASSERT_EQ(::chmod((folder / "bin/ffmpeg").c_str(), 0755), 0);
        RunResult run = RunProgramAlongside(
            SPHEREINTRO_PATH, {"--headless", "--frames", "20", "--record", folder / "out/r.mp4"},
            {"PATH=" + (folder / "bin") + ":/usr/bin:/bin"},
            [&](pid_t pid) {
                for (int look = 0; look < 3000 && !std::filesystem::exists(started); ++look)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                ::kill(pid, c.signal_number);
            },
            60);
        EXPECT_EQ(run.end_signal, c.signal_number) << run.err;
        EXPECT_NE(run.err.find("r.mp4: recording failed: ffmpeg did not finish"), std::string::npos) << run.err;
        EXPECT_TRUE(ListFolder(folder / "out").empty());
    }
    // ffmpeg itself, which ends once its input does: the recording is whole, as far as the run went.
    if (!HaveFfmpeg()) return;
    RunResult stopped = StopProgramWhenFileAppears(
        SPHEREINTRO_PATH, {"--headless", "--record", folder / "out/r.mp4"}, folder / "out", ".partial-", SIGTERM);
    EXPECT_EQ(stopped.end_signal, SIGTERM) << stopped.err;
    EXPECT_EQ(ListFolder(folder / "out"), std::vector<std::string>{"r.mp4"});
    EXPECT_FALSE(DecodePictures(folder / "out/r.mp4").empty());
}

TEST(Recording, ClearErrorsBeforeAnythingIsWritten) {
    TempFolder folder;
    RunResult no_ffmpeg = RunProgram(SPHEREINTRO_PATH, {"--headless", "--frames", "5", "--record", folder / "a.mkv"},
                                     {"PATH=/nonexistent"});
    EXPECT_EQ(no_ffmpeg.exit_code, 2);
    EXPECT_NE(no_ffmpeg.err.find("ffmpeg"), std::string::npos) << no_ffmpeg.err;
    EXPECT_EQ(std::count(no_ffmpeg.err.begin(), no_ffmpeg.err.end(), '\n'), 1) << no_ffmpeg.err;
    struct Case {
        std::string program;
        std::vector<std::string> args;
        std::string said;
    };
    for (const Case& c : {
             Case{SPHEREINTRO_PATH, {"--record", folder / "a.avi"}, ".mp4, .mkv, .webp, .apng or .gif"},
             Case{SPHEREINTRO_PATH, {"--record", folder / "a.gif", "--lossless"}, "--lossless is for .mp4"},
             Case{SPHEREINTRO_PATH, {"--record", folder / "a.mp4", "--from", "9"}, "--from 9 comes after --frames 5"},
             Case{SPHEREINTRO_PATH, {"--end-hold", "1"}, "--end-hold requires --record"},
             Case{SPHEREINTRO_PATH, {"--from", "2"}, "--from requires --record"},
             Case{TITLECARD_PATH, {"--lossless"}, "--lossless requires --record"},
             Case{TITLECARD_PATH, {"--record", folder / "a.gif", "--loop-cycle"}, "excludes --loop-cycle"},
         }) {
        std::vector<std::string> args{"--headless", "--frames", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult run = RunProgram(c.program, args);
        EXPECT_EQ(run.exit_code, 2) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    // --loop-cycle, which takes no --frames.
    for (const auto& [args, said] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--record", folder / "a.webp", "--loop-cycle", "--from", "3"}, "--from excludes --loop-cycle"},
             {{"--loop-cycle"}, "--loop-cycle requires --record"}}) {
        std::vector<std::string> all{"--headless"};
        all.insert(all.end(), args.begin(), args.end());
        RunResult run = RunProgram(TITLECARD_PATH, all);
        EXPECT_EQ(run.exit_code, 2) << said;
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    }
    // Without --frames, a headless intro records its first cycle of 4573 frames, no more.
    RunResult late = RunProgram(SPHEREINTRO_PATH, {"--headless", "--record", folder / "a.mkv", "--from", "5000"});
    EXPECT_EQ(late.exit_code, 2);
    EXPECT_NE(late.err.find("comes after the recording's last frame, 4573"), std::string::npos) << late.err;
    EXPECT_TRUE(ListFolder(folder.path()).empty());
}

}  // namespace
