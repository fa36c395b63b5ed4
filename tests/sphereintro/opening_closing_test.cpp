// The opening and the closing frame by frame on the modelled VGA: every display
// frame's page 0 (bars in planes 0 and 1), DAC entry 0 and latched start address,
// against a row model built from the stages' own description.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hw/model/pic/pic.h"
#include "hw/model/run_control.h"
#include "hw/model/vga/vga.h"
#include "sphereintro/screen_setup.h"

namespace {

constexpr int PageBytes = 32000;

// The bytes of a bar plane of page 0, with helpers to describe what a frame shows.
struct BarPicture {
    std::array<uint8_t, PageBytes> bytes{};
    void Row(int row) {
        for (int i = 0; i < 80; ++i) bytes[row * 80 + i] = 0xFF;
    }
    void Byte(int row, int column) { bytes[row * 80 + column] = 0xFF; }
};

struct Expected {
    BarPicture bars;
    uint8_t red = 0;            // DAC entry 0 is (red, 0, 0) throughout
    bool full_colours = false;  // entries 1 to 15: DacTable, else black
};

// Checks each display frame against `expected(n)`, n counting the frames seen.
class FrameChecker : public hw::model::RunObserver {
public:
    using Model = Expected (*)(int n);
    void Start(Model model) {
        model_ = model;
        frames_ = 0;
        failures_.clear();
    }
    void Stop() { model_ = nullptr; }
    void OnFrame(uint64_t) override {
        if (!model_) return;
        ++frames_;
        Expected expected = model_(frames_);
        const hw::model::Vga& vga = hw::model::TheVga();
        if (vga.latched_start() != 0) Fail("start address " + std::to_string(vga.latched_start()));
        if (!(vga.dac(0) == hw::model::Rgb6{expected.red, 0, 0}))
            Fail("DAC 0 red " + std::to_string(vga.dac(0).red) + " green " + std::to_string(vga.dac(0).green) +
                 ", expected red " + std::to_string(expected.red));
        for (int entry = 1; entry < 16; ++entry) {
            const uint8_t* rgb = &DacTable[3 * entry];
            hw::model::Rgb6 want = expected.full_colours ? hw::model::Rgb6{rgb[0], rgb[1], rgb[2]} : hw::model::Rgb6{};
            if (!(vga.dac(entry) == want)) Fail("DAC entry " + std::to_string(entry));
        }
        for (int plane = 0; plane < 4; ++plane) {
            for (int at = 0; at < PageBytes; ++at) {
                uint8_t want = plane < 2 ? expected.bars.bytes[at] : 0;
                if (vga.plane(plane)[at] != want) {
                    Fail("plane " + std::to_string(plane) + " row " + std::to_string(at / 80) + " byte " +
                         std::to_string(at % 80));
                    break;
                }
            }
        }
    }
    void OnEnd(bool) override {
        // The closing ends the process: report what was seen, and the mode and the
        // interrupt mask it leaves, where the death test reads it.
        if (model_)
            std::fprintf(stderr, "closing frames %d failures %zu %s; mode %02X, interrupt mask %02X\n", frames_,
                         failures_.size(), failures_.empty() ? "" : failures_[0].c_str(), hw::model::TheVga().mode(),
                         hw::model::ThePic().mask());
    }
    int frames() const { return frames_; }
    const std::vector<std::string>& failures() const { return failures_; }

private:
    void Fail(const std::string& what) { failures_.push_back("frame " + std::to_string(frames_) + ": " + what); }
    Model model_ = nullptr;
    int frames_ = 0;
    std::vector<std::string> failures_;
};

FrameChecker& Checker() {
    static FrameChecker checker;
    static bool added = false;
    if (!added) hw::model::Run().AddObserver(&checker);
    added = true;
    return checker;
}

// Opening: 35 black, 9 fade-in, 1 full colours, 80 growing, 80 sliding in.
Expected Opening(int n) {
    Expected e;
    if (n <= 35) return e;
    if (n <= 44) {
        e.red = static_cast<uint8_t>(n - 36);
        return e;
    }
    e.red = 15;
    e.full_colours = true;
    if (n == 45) return e;
    if (n <= 125) {
        int i = n - 46;
        for (int c = 0; c <= i; ++c) {
            e.bars.Byte(0, c);
            e.bars.Byte(1, c);
            e.bars.Byte(399, 79 - c);
            e.bars.Byte(398, 79 - c);
        }
        return e;
    }
    int j = n - 126;
    for (int row : {j + 1, j + 2, 397 - j, 398 - j}) e.bars.Row(row);
    return e;
}

// Closing: 1 at rest, 81 sliding out, 80 shrinking, 9 fade-out, 35 black.
Expected Closing(int n) {
    Expected e;
    e.red = 15;
    e.full_colours = true;  // entries 1 to 15 keep the table until the mode switch
    if (n == 1) {
        for (int row : {80, 81, 318, 319}) e.bars.Row(row);
        return e;
    }
    if (n <= 82) {
        int j = n - 2;
        int bottom = j == 0 ? 318 : 317 + j;
        for (int row : {80 - j, 81 - j, bottom, bottom + 1}) e.bars.Row(row);
        return e;
    }
    if (n <= 162) {
        int i = n - 83;
        for (int c = 0; c <= 78 - i; ++c) {
            e.bars.Byte(0, c);
            e.bars.Byte(1, c);
        }
        for (int c = i + 1; c <= 79; ++c) {
            e.bars.Byte(397, c);
            e.bars.Byte(398, c);
        }
        return e;
    }
    e.red = n <= 171 ? static_cast<uint8_t>(8 - (n - 163)) : 0;
    return e;
}

TEST(Opening, FrameByFrame) {
    Checker().Start(Opening);
    ScreenSetup();
    hw::model::Run().ShowPendingFrame();
    Checker().Stop();
    EXPECT_EQ(Checker().frames(), 205);
    for (size_t i = 0; i < Checker().failures().size() && i < 10; ++i) ADD_FAILURE() << Checker().failures()[i];
}

TEST(Opening, LeavesBothPagesWithTheBarsAtRestAndTheFullColours) {
    ScreenSetup();
    const hw::model::Vga& vga = hw::model::TheVga();
    for (int plane = 0; plane < 4; ++plane) {
        for (int at = 0; at < 2 * PageBytes; ++at) {
            int row = (at % PageBytes) / 80;
            bool bar = plane < 2 && (row == 80 || row == 81 || row == 318 || row == 319);
            ASSERT_EQ(vga.plane(plane)[at], bar ? 0xFF : 0) << "plane " << plane << " offset " << at;
        }
    }
    for (int entry = 0; entry < 16; ++entry) {
        EXPECT_EQ(vga.dac(entry),
                  (hw::model::Rgb6{DacTable[3 * entry], DacTable[3 * entry + 1], DacTable[3 * entry + 2]}))
            << entry;
    }
    EXPECT_EQ(vga.map_mask(), 0x03);
    EXPECT_FALSE(vga.scan_doubling());
    EXPECT_EQ(vga.start_address(), 0);
    for (int r = 0; r < 16; ++r) EXPECT_EQ(vga.palette_register(r), r);
    EXPECT_EQ(vga.overscan(), 0);
}

// IRQ1 is masked by the set-up and unmasked by the tear-down; the other lines keep
// their bits both times.
TEST(Opening, MasksTheKeyboardInterruptOnly) {
    hw::model::ThePic().Out(hw::PicMaskPort, 0x5C);
    ScreenSetup();
    EXPECT_EQ(hw::model::ThePic().mask(), 0x5E);
    hw::model::ThePic().Out(hw::PicMaskPort, hw::model::BiosInterruptMask);
}

// The tear-down ends the program, so it runs in a child process; the checker
// reports on stderr as the program exits.
TEST(Closing, FrameByFrameThenExitCodeZero) {
    EXPECT_EXIT(
        {
            hw::model::Run().SetProcessEnd(std::exit);
            ScreenSetup();
            hw::model::Run().ShowPendingFrame();
            Checker().Start(Closing);
            ScreenTeardown();
        },
        testing::ExitedWithCode(0), "closing frames 206 failures 0 ; mode 03, interrupt mask B8");
}

}  // namespace
