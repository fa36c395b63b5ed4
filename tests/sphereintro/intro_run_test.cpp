// Whole runs of build/bin/sphereintro, headless: the timeline and every way ESC
// can reach the show, told by the frame count of the run, the trace of the start
// address and DAC entry 0, and dumps of display memory at chosen frames.
//
// Frame numbers: the opening takes display frames 1 to 205, loop frame k is display
// frame 205 + k, and the tear-down takes the 206 frames after the last loop frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hw/model/vga/vga.h"
#include "hw/vga.h"
#include "sphereintro/dots.h"
#include "sphereintro/loop_state.h"
#include "sphereintro/packed_font.h"
#include "sphereintro/screen_setup.h"
#include "sphereintro/sphere.h"
#include "sphereintro/text_pages.h"
#include "sphereintro/unpack.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

constexpr int OpeningFrames = 205;
constexpr int ClosingFrames = 206;
constexpr uint32_t PlaneBytes = 65536;
constexpr uint32_t DumpBytes = 4 * PlaneBytes + 48 + 2;
constexpr uint16_t SecondPage = 32000;

class IntroRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("intro_run_" + std::to_string(getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs the program headless with `options`; the paths in them are our own. A
    // run that would never end by itself stops at a frame far past every timeline
    // here, so a fault shows as a wrong count or a missing sign-off, not a hang.
    static RunResult Run(const std::string& options) {
        std::string command_line = "--headless " + options;
        if (options.find("--frames") == std::string::npos) command_line += " --frames 20000";
        return RunProgram(SPHEREINTRO_PATH, SplitArguments(command_line));
    }

    static std::vector<std::string> Lines(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Frames of a run that ends by itself, told by its trace.
    int TracedFrames(const std::string& options) {
        RunResult run = Run(options + " --trace " + Path("trace.txt"));
        EXPECT_EQ(run.exit_code, 0) << options;
        return static_cast<int>(Lines(Path("trace.txt")).size());
    }

    static std::vector<uint8_t> ReadDump(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

// The stored line up to its "$", as the host prints it: DOS's CR LF as LF.
std::string SignOffAsPrinted() {
    std::string line = SignOffLine;
    return line.substr(0, line.find("\r\n$")) + "\n";
}

// The total of a run whose ESC is first seen in loop frame `seen`, by the stages.
int FramesAfterEscSeenIn(int seen) {
    constexpr int FlyIn = 200, Typing = 342, Holding = 358, Erasing = 342, FlyOut = 200;
    constexpr int Page = Typing + Holding + Erasing;
    int loop;
    if (seen <= FlyIn) {
        loop = FlyIn + Typing + Erasing;  // page 1 typed whole, then cleared at once
    } else {
        int start = FlyIn + 1 + (seen - FlyIn - 1) / Page * Page;  // first loop frame of the page in hand
        int in_page = seen - start;                                // 0 = its first typing frame
        if (in_page < Typing)
            loop = start + Typing - 1 + Erasing;
        else if (in_page < Typing + Holding)
            loop = seen + Erasing;
        else if (in_page < Page - 1)
            loop = start + Page - 1;
        else
            loop = start + Page + Typing - 1 + Erasing;  // the frame an erase ends: one more page
    }
    return OpeningFrames + loop + FlyOut + ClosingFrames;
}

TEST_F(IntroRun, EscAt3000EndsByItselfAfterTheTimelinesFramesAndSignsOff) {
    RunResult run = Run("--esc-at 3000 --trace " + Path("trace.txt"));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, SignOffAsPrinted());
    std::vector<std::string> trace = Lines(Path("trace.txt"));
    // ESC seen in loop frame 2795, in the hold of the third text page: erase 342,
    // fly-out 200, so 205 + 3137 + 200 + 206.
    EXPECT_EQ(trace.size(), 3748u);
    EXPECT_EQ(FramesAfterEscSeenIn(3000 - OpeningFrames), 3748);
}

// Every frame's start address and DAC entry 0 as the opening, the double
// buffering and the closing give them.
TEST_F(IntroRun, TraceFollowsTheOpeningThePageFlipsAndTheClosing) {
    ASSERT_EQ(Run("--esc-at 3000 --trace " + Path("trace.txt")).exit_code, 0);
    std::vector<std::string> trace = Lines(Path("trace.txt"));
    ASSERT_EQ(trace.size(), 3748u);
    const int last_loop = 3748 - ClosingFrames - OpeningFrames;
    for (int f = 1; f <= 3748; ++f) {
        int start = 0, red = 15;
        if (f <= 35)
            red = 0;
        else if (f <= 44)
            red = f - 36;
        int k = f - OpeningFrames;
        if (k >= 1 && k <= last_loop) start = k % 2 == 1 ? 32000 : 0;
        int t = k - last_loop;  // frames of the tear-down
        if (t >= 163 && t <= 171) red = 8 - (t - 163);
        if (t > 171) red = 0;
        std::ostringstream expected;
        expected << f << " " << start << " " << red << " 0 0";
        ASSERT_EQ(trace[f - 1], expected.str()) << "frame " << f;
    }
}

struct EscCase {
    const char* what;
    std::string options;
    int frames;
};

TEST_F(IntroRun, EveryEscPathEndsAfterThePageInHandIsErased) {
    const EscCase cases[] = {
        // Page 1: typed in loop frames 201-542, held 543-900, erased 901-1242.
        {"held from the start", "--esc-hold", FramesAfterEscSeenIn(1)},
        {"pressed and released in the opening", "--esc-at 100", FramesAfterEscSeenIn(1)},
        {"in the fly-in", "--esc-at 300", FramesAfterEscSeenIn(95)},
        {"while page 1 is typed", "--esc-at 600", FramesAfterEscSeenIn(395)},
        {"in the frame the last glyph is typed", "--esc-at 747", FramesAfterEscSeenIn(542)},
        {"in the first frame of the hold", "--esc-at 748", FramesAfterEscSeenIn(543)},
        {"in the last frame of the hold", "--esc-at 1105", FramesAfterEscSeenIn(900)},
        {"while page 1 is erased", "--esc-at 1205", FramesAfterEscSeenIn(1000)},
        {"in the frame before the erase ends", "--esc-at 1446", FramesAfterEscSeenIn(1241)},
        {"in the frame the erase ends", "--esc-at 1447", FramesAfterEscSeenIn(1242)},
        {"pressed again while the page is erased", "--esc-at 300 --esc-at 1000", FramesAfterEscSeenIn(95)},
        {"pressed again in the fly-out", "--esc-at 300 --esc-at 1200", FramesAfterEscSeenIn(95)},
        {"in the hold of page 4", "--esc-at 4000", FramesAfterEscSeenIn(3795)},
        {"while page 1 is typed again after the text wrapped", "--esc-at 4674", FramesAfterEscSeenIn(4469)},
    };
    // The stage arithmetic itself, by hand for three of them.
    EXPECT_EQ(FramesAfterEscSeenIn(1), 205 + 884 + 200 + 206);
    EXPECT_EQ(FramesAfterEscSeenIn(1241), 205 + 1242 + 200 + 206);
    EXPECT_EQ(FramesAfterEscSeenIn(1242), 205 + 1242 + 342 + 342 + 200 + 206);
    for (const EscCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TracedFrames(c.options), c.frames);
    }
}

TEST_F(IntroRun, FrameLimitStopsWithoutTheSignOff) {
    RunResult run = Run("--frames 500");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "");
}

// ---- display memory at chosen frames -----------------------------------------

uint8_t At(const std::vector<uint8_t>& dump, int plane, uint32_t offset) { return dump[plane * PlaneBytes + offset]; }

bool IsBarRow(int row) { return row == 80 || row == 81 || row == 318 || row == 319; }

// CentreY in the picture of loop frame k while the sphere is not falling out:
// k - 1 during the fly-in, then 200.
int16_t CentreYBeforeFlyOut(int k) { return static_cast<int16_t>(k - 1 < 200 ? k - 1 : 200); }

// The dots that loop frame k draws with the sphere's centre on row `centre_y`,
// made by this process's own copy of the logic on its own modelled VGA: the
// angles advance from 64, 0, 0 by 1, 2, 3 a frame.
void DrawFrameDots(int k, int16_t centre_y) {
    hw::SetVideoMode(0x0E);
    AngleZ = static_cast<uint16_t>((64 + k) & 0x3FF);
    AngleY = static_cast<uint16_t>((2 * k) & 0x3FF);
    AngleX = static_cast<uint16_t>((3 * k) & 0x3FF);
    CentreY = centre_y;
    PageOffset = k % 2 == 1 ? 0 : SecondPage;
    LoadRotation();
    TransformSphere(SphereModel);
    ErasePointer = Page0EraseList.Offsets;
    PlotNearDots();
    PlotFarDots();
}

// Planes 1 and 2 of the page loop frame k drew, outside the bars, as the logic draws them.
void ExpectDotsOfLoopFrame(const std::vector<uint8_t>& dump, int k, int16_t centre_y) {
    DrawFrameDots(k, centre_y);
    const uint16_t page = k % 2 == 1 ? 0 : SecondPage;
    int dots = 0;
    for (int plane : {1, 2}) {
        for (uint32_t at = page; at < page + 32000u; ++at) {
            if (plane == 1 && IsBarRow((at - page) / 80)) continue;
            ASSERT_EQ(At(dump, plane, at), hw::model::TheVga().plane(plane)[at])
                << "loop frame " << k << " plane " << plane << " offset " << at;
            dots += At(dump, plane, at) != 0;
        }
    }
    if (k > 20) {
        EXPECT_GT(dots, 0) << "loop frame " << k;
    }
}

// After the opening both pages hold the bars at rest and nothing else; during the
// fly-in and the text pages each page holds the dots of the frame that drew it last.
TEST_F(IntroRun, DumpsShowTheBarsAndTheDotsOfBothPages) {
    ASSERT_EQ(Run("--frames 806 --dump 205:" + Path("205.bin") + " --dump 355:" + Path("355.bin") +
                  " --dump 806:" + Path("806.bin"))
                  .exit_code,
              0);
    std::vector<uint8_t> opening = ReadDump(Path("205.bin"));
    ASSERT_EQ(opening.size(), DumpBytes);
    for (int plane = 0; plane < 4; ++plane) {
        for (uint32_t at = 0; at < 64000; ++at) {
            bool bar = plane < 2 && IsBarRow((at % 32000) / 80);
            ASSERT_EQ(At(opening, plane, at), bar ? 0xFF : 0) << plane << " " << at;
        }
    }
    // Display frame 355 = loop frame 150 (fly-in, CentreY 149); 806 = loop frame 601.
    for (auto [name, k] : {std::pair{"355.bin", 150}, std::pair{"806.bin", 601}}) {
        std::vector<uint8_t> dump = ReadDump(Path(name));
        ASSERT_EQ(dump.size(), DumpBytes);
        ExpectDotsOfLoopFrame(dump, k, CentreYBeforeFlyOut(k));
        ExpectDotsOfLoopFrame(dump, k - 1, CentreYBeforeFlyOut(k - 1));
    }
}

// With ESC seen in loop frame 95, page 1 is typed and erased by loop frame 884 and
// the fly-out draws loop frames 885 to 1083 with CentreY 200 to 398: loop frame 985
// (display 1190) pictures CentreY 300, the frame before it 299.
TEST_F(IntroRun, FlyOutDropsTheSphereOneRowAFrame) {
    ASSERT_EQ(FramesAfterEscSeenIn(95) - OpeningFrames - ClosingFrames, 1084);
    ASSERT_EQ(Run("--esc-at 300 --frames 1190 --dump 1190:" + Path("1190.bin")).exit_code, 0);
    std::vector<uint8_t> dump = ReadDump(Path("1190.bin"));
    ASSERT_EQ(dump.size(), DumpBytes);
    ExpectDotsOfLoopFrame(dump, 985, 300);
    ExpectDotsOfLoopFrame(dump, 984, 299);
}

// Plane 3 of a page holding the first `cells` glyph cells of text page 1, built
// from the unpacked font.
std::vector<uint8_t> PageOneText(int cells) {
    static uint8_t strip[1360];
    UnpackBlock(PackedBlock, PackedBlockSize, strip, sizeof strip);
    std::vector<uint8_t> plane(32000, 0);
    for (int cell = 0; cell < cells; ++cell) {
        char c = PageText[cell];
        int glyph = -1;
        if (c >= 'A' && c <= 'Z') glyph = c - 'A';
        if (c >= '0' && c <= '9') glyph = 26 + c - '0';
        if (c >= '+' && c <= '.') glyph = 36 + c - '+';
        if (glyph < 0) continue;
        int top = 7680 + cell / 38 * 1920 + 2 + cell % 38 * 2;
        for (int row = 0; row < 17; ++row) {
            plane[top + row * 80] = strip[row * 80 + 2 * glyph];
            plane[top + row * 80 + 1] = strip[row * 80 + 2 * glyph + 1];
        }
    }
    return plane;
}

void ExpectText(const std::vector<uint8_t>& dump, int cells, const char* when) {
    ASSERT_EQ(dump.size(), DumpBytes) << when;
    std::vector<uint8_t> page = PageOneText(cells);
    for (uint32_t at = 0; at < 32000; ++at) {
        ASSERT_EQ(At(dump, 3, at), page[at]) << when << ": page 0 offset " << at;
        ASSERT_EQ(At(dump, 3, SecondPage + at), page[at]) << when << ": page 32000 offset " << at;
    }
}

// Page 1 is typed in loop frames 201 to 542 (display 406 to 747). With ESC seen in
// loop frame 600, in the hold, the erase starts in loop frame 601 from the last
// cell; line 9 ends in 17 blanks after "-+-+-", so the "-" of cell 324 goes in
// loop frame 618 (display 823). Without the cut it would stand until loop 1042.
TEST_F(IntroRun, TextIsTypedIntoBothPagesCutByEscAndGoneBeforeTheFlyOut) {
    const int seen = 600, last_loop = FramesAfterEscSeenIn(seen) - OpeningFrames - ClosingFrames;
    const int teardown = OpeningFrames + last_loop + 1;
    ASSERT_EQ(PageText[324], '-');
    std::string options = "--esc-at " + std::to_string(OpeningFrames + seen);
    for (int frame : {746, 747, 822, 823, teardown})
        options += " --dump " + std::to_string(frame) + ":" + Path(std::to_string(frame) + ".bin");
    ASSERT_EQ(Run(options).exit_code, 0);
    ExpectText(ReadDump(Path("746.bin")), 341, "frame 746");
    ExpectText(ReadDump(Path("747.bin")), 342, "frame 747");
    ExpectText(ReadDump(Path("822.bin")), 325, "frame 822");
    ExpectText(ReadDump(Path("823.bin")), 324, "frame 823");
    // When the tear-down starts neither page holds a dot or a glyph; the bars are whole.
    std::vector<uint8_t> end = ReadDump(Path(std::to_string(teardown) + ".bin"));
    ASSERT_EQ(end.size(), DumpBytes);
    for (int plane = 0; plane < 4; ++plane) {
        for (uint32_t at = 0; at < 64000; ++at) {
            bool bar = plane < 2 && IsBarRow((at % 32000) / 80);
            ASSERT_EQ(At(end, plane, at), bar ? 0xFF : 0) << plane << " " << at;
        }
    }
}

}  // namespace
