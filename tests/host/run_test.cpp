// The frame model, seen from outside: what the trace, the dumps and the shots of a
// run hold, when the run ends, and what the keyboard options do. The program is a
// stand-in with a known picture in every frame (standin_intro.cpp): frame k shows
// display start k * 80, DAC entry 0 = (k, 0, 0), and FFh in all planes at bytes
// j * 80 + j for j = 1..k.
#include <gtest/gtest.h>

#include <spng.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string Program = STANDIN_PATH;
const std::string SignOff = "[stand-in]\n";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string TraceLine(int k) {
    return std::to_string(k) + " " + std::to_string(k * 80) + " " + std::to_string(k) + " 0 0";
}

TEST(FrameModel, TraceShowsTheLatchedStartAndTheDacAsTheFrameEnds) {
    TempFolder folder;
    RunResult run = RunProgram(Program, {"--headless", "--trace", folder / "t.txt"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, SignOff);
    std::vector<std::string> expected;
    for (int k = 1; k <= 10; ++k) expected.push_back(TraceLine(k));  // frame 10 ends as graphics are left
    EXPECT_EQ(Lines(ReadFile(folder / "t.txt")), expected);
    EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string>{"t.txt"});
}

TEST(FrameModel, DumpHoldsPlanesDacAndStartOfThatFrame) {
    TempFolder folder;
    RunResult run =
        RunProgram(Program, {"--headless", "--dump", "1:" + (folder / "d1"), "--dump", "10:" + (folder / "d10")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (int k : {1, 10}) {
        std::string dump = ReadFile(folder / ("d" + std::to_string(k)));
        ASSERT_EQ(dump.size(), 262194u);
        for (int plane = 0; plane < 4; ++plane)
            for (int j = 1; j <= 10; ++j)
                EXPECT_EQ(uint8_t(dump[plane * 65536 + j * 80 + j]), j <= k ? 0xFF : 0x00)
                    << "frame " << k << " plane " << plane << " byte of step " << j;
        const size_t dac = 4 * 65536;
        EXPECT_EQ(uint8_t(dump[dac]), k);  // entry 0 red
        EXPECT_EQ(uint8_t(dump[dac + 1]), 0);
        EXPECT_EQ(uint8_t(dump[dac + 48]) | uint8_t(dump[dac + 49]) << 8, k * 80);
    }
}

TEST(FrameModel, ShotIsThePictureFromTheLatchedStart) {
    TempFolder folder;
    RunResult run = RunProgram(Program, {"--headless", "--shot", "3:" + (folder / "s.png")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::string png = ReadFile(folder / "s.png");
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    spng_ihdr ihdr{};
    ASSERT_EQ(spng_get_ihdr(ctx, &ihdr), 0);
    ASSERT_EQ(ihdr.width, 640u);
    ASSERT_EQ(ihdr.height, 400u);
    std::vector<uint8_t> rgb(640 * 400 * 3);
    ASSERT_EQ(spng_decode_image(ctx, rgb.data(), rgb.size(), SPNG_FMT_RGB8, 0), 0);
    spng_ctx_free(ctx);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &rgb[(size_t(y) * 640 + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // Start 240 is row 3: byte 243 (step 3) is on line 0 at pixels 24-31; steps 1 and 2 are above it.
    // Colour 15 through the identity palette is DAC entry 15, which the BIOS's table for
    // 200-line modes makes light grey (42, 42, 42); the stand-in leaves it so.
    const std::vector<int> background{(3 * 255 + 31) / 63, 0, 0}, grey{170, 170, 170};
    EXPECT_EQ(pixel(0, 0), background);
    EXPECT_EQ(pixel(23, 0), background);
    EXPECT_EQ(pixel(24, 0), grey);
    EXPECT_EQ(pixel(31, 0), grey);
    EXPECT_EQ(pixel(32, 0), background);
    EXPECT_EQ(pixel(24, 1), background);  // scan doubling is off
}

TEST(FrameModel, RunEndsAsTheProgramOrTheOptionsSay) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int frames;  // trace lines
        bool sign_off;
    };
    const Case cases[] = {
        {"frame limit: stops after the frame, without the exit text", {"--frames", "4"}, 4, false},
        {"ESC pressed at a retrace is read in that frame", {"--esc-at", "4"}, 4, true},
        {"the first ESC counts", {"--esc-at", "6", "--esc-at", "2"}, 2, true},
        {"ESC held from the start is read in the first frame", {"--esc-hold"}, 1, true},
        {"ESC after the program's end changes nothing", {"--esc-at", "20"}, 10, true},
        {"a limit after the program's end changes nothing", {"--frames", "50"}, 10, true},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::vector<std::string> args{"--headless", "--trace", folder / "t.txt"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult run = RunProgram(Program, args);
        EXPECT_EQ(run.exit_code, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, c.sign_off ? SignOff : "") << c.name;
        EXPECT_EQ(Lines(ReadFile(folder / "t.txt")).size(), size_t(c.frames)) << c.name;
    }
}

TEST(FrameModel, FrameThatNeverCameIsReportedAndNothingIsWritten) {
    TempFolder folder;
    RunResult run =
        RunProgram(Program, {"--headless", "--dump", "20:" + (folder / "d"), "--shot", "5:" + (folder / "s.png")});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("frame 20"), std::string::npos) << run.err;
    EXPECT_EQ(ListFolder(folder.path()), std::vector<std::string>{"s.png"});
}

TEST(Window, WithoutADisplayTheProgramSaysToUseHeadless) {
    TempFolder folder;
    RunResult run = RunProgram(Program, {"--trace", folder / "t.txt"}, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(ListFolder(folder.path()).empty());
}

}  // namespace
