// The kinds of recording made to be shared:
// - .mp4 in the form every browser, phone and player commits to (H.264 High at
//   level 4.2 at most, yuv420p, AAC-LC), its index at the front, each picture pixel
//   a 2x2 block shown at 4:3 by the stored sample aspect ratio, the colours tagged
//   BT.709 in limited range, and each colour of a frame as ffmpeg decodes it within
//   a stated distance of the --shot's;
// - loops (.webp, .apng, .gif): endless, without sound, rows repeated to 4:3, every
//   picture exactly the frame's, their delays adding up to the display's rate.
// Decoded with ffmpeg and libwebpdemux; skipped where ffmpeg is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "tests/host/decoded_video.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

struct Program {
    std::string path;
    int width;
    int height;
    double frame_rate_hz;  // dot clock / (dots a line x 449 lines)
};

const Program Intro{SPHEREINTRO_PATH, 640, 400, 25175000.0 / (800 * 449)};
const Program Card{TITLECARD_PATH, 720, 400, 28322000.0 / (900 * 449)};

// The largest difference, over the colours of a `width` x `height` shot that
// cover at least MinPixels pixels and over red, green and blue, between the
// colour and the mean of what the video frame (at twice the size) shows where
// the shot has it. Colours of fewer pixels (a lone dot of the sphere's) have no
// mean worth the name.
constexpr int MinPixels = 16;
double WorstColourDistance(const std::string& shot, int width, int height, const std::string& video) {
    std::map<std::array<uint8_t, 3>, std::array<double, 4>> sums;  // R, G, B and the count of video pixels
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const uint8_t*>(&shot[(size_t(y) * width + x) * 3]);
            std::array<double, 4>& sum = sums[{p[0], p[1], p[2]}];
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const size_t at = ((size_t(2 * y + dy)) * size_t(2 * width) + size_t(2 * x + dx)) * 3;
                    for (int c = 0; c < 3; ++c) sum[size_t(c)] += uint8_t(video[at + size_t(c)]);
                    sum[3] += 1;
                }
        }
    double worst = 0;
    for (const auto& [colour, sum] : sums) {
        if (sum[3] < 4 * MinPixels) continue;
        for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(sum[c] / sum[3] - colour[c]));
    }
    return worst;
}

// Whether the MP4's index (moov) comes before its pictures and sound (mdat).
bool IndexFirst(const std::string& bytes) {
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const std::string type = bytes.substr(at + 4, 4);
        if (type == "moov") return true;
        if (type == "mdat") return false;
        const uint32_t size = uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
                              uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
        if (size < 8) return false;
        at += size;
    }
    return false;
}

struct Shareable {
    const Program* program;
    std::vector<std::string> args;  // the stretch recorded
    int from;
    int frames;
    std::vector<int> shots;
    std::string aspect;  // the stored sample aspect ratio
    double max_distance;
};

// The stated distances: the card's text within 3 of 255 on each of red, green and
// blue; the intro's dots, few pixels to a colour on the dark red, within 12.
TEST(ShareableRecording, PlaysEverywhereAtFourByThreeInItsOwnColours) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "no ffmpeg to decode with";
    TempFolder folder;
    for (const Shareable& s : {Shareable{&Intro, {"--from", "1000", "--frames", "1100"}, 1000, 101, {1000, 1050, 1100}, "5:6", 12},
                               Shareable{&Card, {"--frames", "120"}, 1, 120, {20, 60, 100}, "20:27", 3}}) {
        SCOPED_TRACE(s.program->path);
        const std::string video_path = folder / "shared.mp4";
        std::vector<std::string> args{"--headless", "--record", video_path};
        args.insert(args.end(), s.args.begin(), s.args.end());
        for (int frame : s.shots)
            args.insert(args.end(), {"--shot", std::to_string(frame) + ":" + folder / (std::to_string(frame) + ".png")});
        RunResult run = RunProgram(s.program->path, args);
        ASSERT_EQ(run.exit_code, 0) << run.err;

        EXPECT_EQ(Probe(video_path, "v:0", "codec_name"), "h264");
        EXPECT_EQ(Probe(video_path, "v:0", "profile"), "High");
        EXPECT_LE(std::stoi(Probe(video_path, "v:0", "level")), 42);
        EXPECT_EQ(Probe(video_path, "v:0", "pix_fmt"), "yuv420p");
        EXPECT_EQ(Probe(video_path, "v:0", "width"), std::to_string(2 * s.program->width));
        EXPECT_EQ(Probe(video_path, "v:0", "height"), std::to_string(2 * s.program->height));
        EXPECT_EQ(Probe(video_path, "v:0", "sample_aspect_ratio"), s.aspect);
        EXPECT_EQ(Probe(video_path, "v:0", "display_aspect_ratio"), "4:3");
        EXPECT_EQ(Probe(video_path, "v:0", "color_space"), "bt709");
        EXPECT_EQ(Probe(video_path, "v:0", "color_range"), "tv");
        EXPECT_EQ(Probe(video_path, "v:0", "color_primaries"), "bt709");
        EXPECT_EQ(Probe(video_path, "v:0", "nb_frames"), std::to_string(s.frames));
        const std::string rate = Probe(video_path, "v:0", "r_frame_rate");
        const size_t slash = rate.find('/');
        ASSERT_NE(slash, std::string::npos) << rate;
        EXPECT_NEAR(std::stod(rate.substr(0, slash)) / std::stod(rate.substr(slash + 1)), s.program->frame_rate_hz,
                    1e-9);
        EXPECT_TRUE(IndexFirst(ReadFile(video_path))) << "the index is not at the front: no +faststart";

        const std::string video = DecodePictures(video_path);
        const size_t frame_bytes = size_t(4 * s.program->width * s.program->height * 3);
        for (int frame : s.shots) {
            const double distance = WorstColourDistance(DecodePng(folder / (std::to_string(frame) + ".png")),
                                                        s.program->width, s.program->height,
                                                        video.substr(size_t(frame - s.from) * frame_bytes, frame_bytes));
            EXPECT_LE(distance, s.max_distance) << "frame " << frame;
            RecordProperty("colour_distance_" + std::to_string(frame), std::to_string(distance));
        }
    }
    // The card's sound: AAC-LC, mono at 48000 Hz, as long as the pictures.
    const std::string video_path = folder / "shared.mp4";
    EXPECT_EQ(Probe(video_path, "a:0", "codec_name"), "aac");
    EXPECT_EQ(Probe(video_path, "a:0", "profile"), "LC");
    EXPECT_EQ(Probe(video_path, "a:0", "sample_rate"), "48000");
    EXPECT_EQ(Probe(video_path, "a:0", "channels"), "1");
    EXPECT_NEAR(std::stod(Probe(video_path, "a:0", "duration")), 120 / Card.frame_rate_hz, 0.03);
}

// Frame n of a stretch as the loop shows it: its rows repeated to 4:3 (as many
// rows as 3/4 of the width; each shows the picture's row at or above its share).
std::string FourByThree(const std::string& frame, int width, int height) {
    const int rows = width * 3 / 4;
    std::string fitted;
    for (int y = 0; y < rows; ++y) fitted += frame.substr(size_t(y * height / rows) * size_t(width) * 3, size_t(width) * 3);
    return fitted;
}

struct LoopCase {
    const Program* program;
    std::string name;
    std::vector<std::string> args;
    size_t frames;
    size_t step;               // every frame kept, or every second (GIF)
    double unit_ms;            // the delays' unit
    std::vector<double> delays;  // the delays a picture may have, in units
    double rate_tolerance;     // of the loop's length
};

TEST(LoopRecording, LoopsForEverWithoutSoundEveryPictureExactAtTheDisplaysRate) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "no ffmpeg to decode with";
    TempFolder folder;
    const std::vector<std::string> cycle{"--loop-cycle"};
    const std::vector<std::string> stretch{"--from", "1000", "--frames", "1041"};
    for (const LoopCase& c : {LoopCase{&Card, "card.webp", cycle, 44, 1, 1, {}, 0.001},
                              LoopCase{&Card, "card.apng", cycle, 44, 1, 1, {14, 15}, 0.001},
                              LoopCase{&Card, "card.gif", cycle, 44, 2, 10, {2, 3}, 0.01},
                              LoopCase{&Intro, "intro.gif", stretch, 42, 2, 10, {2, 3}, 0.01}}) {
        SCOPED_TRACE(c.name);
        // The same stretch, exact, to compare with.
        const std::string exact_path = folder / (c.name + ".mkv");
        for (const std::string& path : {folder / c.name, exact_path}) {
            std::vector<std::string> args{"--headless", "--record", path};
            args.insert(args.end(), c.args.begin(), c.args.end());
            RunResult run = RunProgram(c.program->path, args);
            ASSERT_EQ(run.exit_code, 0) << run.err;
        }
        const Loop loop = ReadLoop(folder / c.name);
        EXPECT_EQ(loop.plays, 0u);
        EXPECT_EQ(Probe(folder / c.name, "a", "codec_type"), "");
        ASSERT_EQ(loop.width, c.program->width);
        ASSERT_EQ(loop.height, c.program->width * 3 / 4);
        ASSERT_EQ(loop.pictures.size(), loop.delays_ms.size());
        for (double delay : loop.delays_ms) {
            if (c.delays.empty()) continue;  // WebP joins equal frames into one picture
            EXPECT_TRUE(std::count(c.delays.begin(), c.delays.end(), delay / c.unit_ms) == 1) << delay;
        }

        // Display frame n of the stretch starts at n / 70.086 s; the loop shows it (or,
        // in a GIF, the kept frame before it) from that time rounded to the unit.
        const std::string exact = DecodePictures(exact_path);
        const size_t frame_bytes = size_t(c.program->width * c.program->height * 3);
        ASSERT_EQ(exact.size(), c.frames * frame_bytes);
        const double frame_ms = 1000 / c.program->frame_rate_hz;
        for (size_t frame = 0; frame < c.frames; frame += c.step) {
            const double starts = std::round(double(frame) * frame_ms / c.unit_ms) * c.unit_ms;
            size_t picture = 0;
            for (double at = loop.delays_ms[0]; at <= starts && picture + 1 < loop.pictures.size(); at += loop.delays_ms[++picture]) {}
            EXPECT_TRUE(loop.pictures[picture] ==
                        FourByThree(exact.substr(frame * frame_bytes, frame_bytes), c.program->width, c.program->height))
                << "frame " << frame << " at " << starts << " ms";
        }
        const double length_ms = std::accumulate(loop.delays_ms.begin(), loop.delays_ms.end(), 0.0);
        EXPECT_NEAR(length_ms / (double(c.frames) * frame_ms), 1, c.rate_tolerance) << length_ms << " ms";
    }
}

}  // namespace
