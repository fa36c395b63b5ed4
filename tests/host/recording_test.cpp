// --record: the video holds every display frame, pixel for pixel the --shot picture
// of the same frame, at the display's exact rate, and the title card's sound is the
// card's, sample for sample, in step with the pictures. Decoded with the ffmpeg
// program; skipped where it is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string Ffmpeg = "/usr/bin/ffmpeg";
const std::string Ffprobe = "/usr/bin/ffprobe";
constexpr size_t IntroFrameBytes = 640 * 400 * 3;

// The file's pictures (or sound), decoded to raw RGB (or 16-bit samples) in `out`.
void Decode(const std::string& file, const std::vector<std::string>& what, const std::string& out) {
    std::vector<std::string> args{"-v", "error", "-i", file};
    args.insert(args.end(), what.begin(), what.end());
    args.insert(args.end(), {"-y", out});
    RunResult run = RunProgram(Ffmpeg, args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
}

std::string Probe(const std::string& file, const std::string& stream, const std::string& entry) {
    RunResult run = RunProgram(Ffprobe, {"-v", "error", "-select_streams", stream, "-count_frames", "-show_entries",
                                         "stream=" + entry, "-of", "default=nw=1:nk=1", file});
    while (!run.out.empty() && run.out.back() == '\n') run.out.pop_back();
    return run.out;
}

TEST(Recording, EveryFrameAsItsShotAtTheExactRate) {
    if (!FileExists(Ffmpeg) || !FileExists(Ffprobe)) GTEST_SKIP() << "no ffmpeg to decode with";
    TempFolder folder;
    const std::vector<int> shots{1, 100, 206, 240};
    std::vector<std::string> args{"--headless", "--frames", "240", "--record", folder / "intro.mp4"};
    auto shot_path = [&folder](int frame) { return folder / ("shot" + std::to_string(frame) + ".png"); };
    for (int frame : shots) args.insert(args.end(), {"--shot", std::to_string(frame) + ":" + shot_path(frame)});
    RunResult run = RunProgram(SPHEREINTRO_PATH, args);
    ASSERT_EQ(run.exit_code, 0) << run.err;

    EXPECT_EQ(Probe(folder / "intro.mp4", "v:0", "nb_read_frames"), "240");
    EXPECT_EQ(Probe(folder / "intro.mp4", "v:0", "r_frame_rate"), "125875/1796");  // 25.175 MHz / (800 x 449)
    Decode(folder / "intro.mp4", {"-f", "rawvideo", "-pix_fmt", "rgb24"}, folder / "video.rgb");
    std::string video = ReadFile(folder / "video.rgb");
    ASSERT_EQ(video.size(), 240 * IntroFrameBytes);
    for (int frame : shots) {
        Decode(shot_path(frame), {"-f", "rawvideo", "-pix_fmt", "rgb24"}, shot_path(frame) + ".rgb");
        std::string shot = ReadFile(shot_path(frame) + ".rgb");
        EXPECT_TRUE(video.compare(size_t(frame - 1) * IntroFrameBytes, IntroFrameBytes, shot) == 0)
            << "frame " << frame;
    }
}

TEST(Recording, TheCardsSoundInStepWithItsPictures) {
    if (!FileExists(Ffmpeg) || !FileExists(Ffprobe) || !FileExists(TITLECARD_PATH)) GTEST_SKIP();
    TempFolder folder;
    RunResult run = RunProgram(TITLECARD_PATH, {"--headless", "--key-at", "100", "--record", folder / "card.mkv",
                                                "--wav", folder / "card.wav"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "- burp -\n");
    const std::string frames = Probe(folder / "card.mkv", "v:0", "nb_read_frames");
    EXPECT_EQ(frames, "132");  // the key is seen at the end of the third 44-frame cycle
    Decode(folder / "card.mkv", {"-map", "0:a", "-f", "s16le"}, folder / "sound.raw");
    Decode(folder / "card.wav", {"-f", "s16le"}, folder / "wav.raw");
    std::string sound = ReadFile(folder / "sound.raw");
    std::string wav = ReadFile(folder / "wav.raw");
    // The video starts with display frame 1: the WAV's first frame of samples
    // (709 at 49716 Hz, played before retrace 1) is not in it; the rest is.
    constexpr size_t SkippedBytes = 709 * 2;
    ASSERT_EQ(sound.size() + SkippedBytes, wav.size());
    EXPECT_TRUE(wav.compare(SkippedBytes, sound.size(), sound) == 0);
    // The card's samples from the start of frame 1 to the end of frame 132 (frames of
    // 900 x 449 dots at 28.322 MHz, samples at 49716 Hz): as long as the pictures.
    auto samples_before_frame = [](uint64_t frame) { return frame * 404100 * 49716 / 28322000; };
    EXPECT_EQ(sound.size() / 2, samples_before_frame(133) - samples_before_frame(1));
}

TEST(Recording, ClearErrorsBeforeAnythingIsWritten) {
    TempFolder folder;
    RunResult no_ffmpeg = RunProgram(SPHEREINTRO_PATH, {"--headless", "--frames", "5", "--record", folder / "a.mkv"},
                                     {"PATH=/nonexistent"});
    EXPECT_EQ(no_ffmpeg.exit_code, 2);
    EXPECT_NE(no_ffmpeg.err.find("ffmpeg"), std::string::npos) << no_ffmpeg.err;
    EXPECT_EQ(std::count(no_ffmpeg.err.begin(), no_ffmpeg.err.end(), '\n'), 1) << no_ffmpeg.err;
    RunResult wrong_kind = RunProgram(SPHEREINTRO_PATH, {"--headless", "--frames", "5", "--record", folder / "a.avi"});
    EXPECT_EQ(wrong_kind.exit_code, 2);
    EXPECT_NE(wrong_kind.err.find(".mkv or .mp4"), std::string::npos) << wrong_kind.err;
    EXPECT_TRUE(ListFolder(folder.path()).empty());
}

}  // namespace
