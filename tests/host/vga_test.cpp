// The modelled VGA against what the hardware does: the DAC and its index, the
// planes behind map mask and read map, the start address latched at the retrace,
// the mode sets, scan doubling and the palette registers, as the picture shows them.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <vector>

#include "hw/model/run_control.h"
#include "hw/model/vga/graphics_picture.h"
#include "hw/model/vga/text_screen.h"
#include "hw/model/vga/vga.h"
#include "hw/text.h"
#include "hw/vga.h"

namespace hw::model {
namespace {

struct Pixel {
    uint8_t r, g, b;
    bool operator==(const Pixel&) const = default;
};

class VgaTest : public ::testing::Test {
protected:
    void SetUp() override {
        vga_ = std::make_unique<Vga>();
        vga_->SetMode(hw::VideoModeGraphics640x200);
    }
    void SetDac(uint8_t entry, uint8_t r, uint8_t g, uint8_t b) {
        vga_->Out(hw::DacWriteIndexPort, entry);
        vga_->Out(hw::DacDataPort, r);
        vga_->Out(hw::DacDataPort, g);
        vga_->Out(hw::DacDataPort, b);
    }
    void SetMapMask(uint8_t mask) { vga_->OutWord(hw::SequencerIndexPort, uint16_t(mask << 8 | hw::SeqMapMask)); }
    void SetReadMap(uint8_t plane) { vga_->OutWord(hw::GraphicsIndexPort, uint16_t(plane << 8 | hw::GcReadMapSelect)); }
    void SetStart(uint16_t offset) {
        vga_->OutWord(hw::CrtcIndexPort, uint16_t((offset & 0xFF00) | hw::CrtcStartAddressHigh));
        vga_->OutWord(hw::CrtcIndexPort, uint16_t(offset << 8 | hw::CrtcStartAddressLow));
    }
    void ClearScanDoubling() {
        vga_->Out(hw::CrtcIndexPort, hw::CrtcMaxScanLine);
        vga_->Out(hw::CrtcDataPort, vga_->In(hw::CrtcDataPort) & 0x7F);
    }
    Pixel At(int x, int y) {
        if (picture_.empty()) {
            picture_.resize(GraphicsPictureBytes);
            RenderGraphicsPicture(*vga_, picture_);
        }
        const uint8_t* p = &picture_[(size_t(y) * GraphicsPictureWidth + x) * 3];
        return {p[0], p[1], p[2]};
    }
    std::unique_ptr<Vga> vga_;
    std::vector<uint8_t> picture_;
};

TEST_F(VgaTest, EveryDacLevelIsShownAsItsEightBitRounding) {
    for (unsigned level = 0; level < 64; ++level) {
        // The DAC keeps only the low six bits of what is written.
        SetDac(0, uint8_t(level | 0xC0), uint8_t(63 - level), uint8_t(level));
        picture_.clear();
        uint8_t expected = uint8_t((level * 255 + 31) / 63);
        uint8_t expected_green = uint8_t(((63 - level) * 255 + 31) / 63);
        EXPECT_EQ(At(0, 0), (Pixel{expected, expected_green, expected})) << "level " << level;
    }
    EXPECT_EQ(Dac6To8(0), 0);
    EXPECT_EQ(Dac6To8(63), 255);
}

TEST_F(VgaTest, DacIndexAdvancesAfterEveryThirdByte) {
    vga_->Out(hw::DacWriteIndexPort, 0);
    for (int i = 0; i < 48; ++i) vga_->Out(hw::DacDataPort, uint8_t(i));
    for (int entry = 0; entry < 16; ++entry)
        EXPECT_EQ(vga_->dac(entry), (Rgb6{uint8_t(3 * entry), uint8_t(3 * entry + 1), uint8_t(3 * entry + 2)}));
    EXPECT_EQ(vga_->In(hw::DacWriteIndexPort), 16);

    // A new write index starts a new triple, whatever was half written.
    vga_->Out(hw::DacWriteIndexPort, 200);
    vga_->Out(hw::DacDataPort, 9);
    vga_->Out(hw::DacWriteIndexPort, 255);
    for (uint8_t v : {1, 2, 3, 4, 5, 6}) vga_->Out(hw::DacDataPort, v);
    EXPECT_EQ(vga_->dac(200).red, 9);
    EXPECT_EQ(vga_->dac(255), (Rgb6{1, 2, 3}));
    EXPECT_EQ(vga_->dac(0), (Rgb6{4, 5, 6}));  // the index wraps from 255 to 0
}

TEST_F(VgaTest, WritesReachTheMapMaskPlanesAndReadsTheReadMapPlane) {
    struct Case {
        uint8_t mask;
        bool planes[4];
    };
    for (Case c : {Case{0x01, {true, false, false, false}}, Case{0x02, {false, true, false, false}},
                   Case{0x03, {true, true, false, false}}, Case{0x0D, {true, false, true, true}},
                   Case{0x04, {false, false, true, false}}, Case{0x06, {false, true, true, false}},
                   Case{0x08, {false, false, false, true}}, Case{0x0F, {true, true, true, true}}}) {
        vga_->SetMode(hw::VideoModeGraphics640x200);
        SetMapMask(c.mask);
        vga_->WriteMemory(32000, 0xA5);
        for (int plane = 0; plane < 4; ++plane) {
            SetReadMap(uint8_t(plane));
            EXPECT_EQ(vga_->ReadMemory(32000), c.planes[plane] ? 0xA5 : 0x00)
                << "mask " << int(c.mask) << " plane " << plane;
        }
    }
}

TEST_F(VgaTest, ModeSetClearsThePlanesAndLeavesTheDrawingRegistersAsDefined) {
    SetMapMask(0x0F);
    for (uint32_t offset = 0; offset < Vga::PlaneBytes; offset += 997) vga_->WriteMemory(uint16_t(offset), 0xFF);
    vga_->WriteMemory(0xFFFF, 0xFF);
    SetMapMask(0x04);
    SetReadMap(2);
    vga_->SetMode(hw::VideoModeGraphics640x200);
    for (int plane = 0; plane < 4; ++plane)
        for (uint32_t offset = 0; offset < Vga::PlaneBytes; ++offset)
            ASSERT_EQ(vga_->plane(plane)[offset], 0) << "plane " << plane << " offset " << offset;
    EXPECT_EQ(vga_->map_mask(), 0x0F);
    EXPECT_EQ(vga_->read_map(), 0);
    EXPECT_EQ(vga_->graphics_register(hw::GcMode) & 0x03, 0);  // write mode 0
    EXPECT_EQ(vga_->graphics_register(hw::GcDataRotate), 0);   // replace, no rotate
    EXPECT_EQ(vga_->graphics_register(hw::GcBitMask), 0xFF);
    EXPECT_TRUE(vga_->scan_doubling());
    EXPECT_TRUE(vga_->graphics());
    EXPECT_EQ(vga_->latched_start(), 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(vga_->palette_register(i), i < 8 ? i : i + 8) << i;  // 200-line palette
    EXPECT_EQ(vga_->dac(0x3F), (Rgb6{63, 63, 63}));
    EXPECT_EQ(vga_->dac(0x06), (Rgb6{42, 21, 0}));  // brown

    vga_->SetMode(hw::VideoModeText80x25);
    EXPECT_FALSE(vga_->graphics());
    EXPECT_FALSE(vga_->scan_doubling());
    EXPECT_EQ(vga_->palette_register(6), 0x14);
    EXPECT_EQ(vga_->dac(0x07), (Rgb6{42, 42, 42}));
}

TEST_F(VgaTest, StartAddressTakesEffectOnlyAtTheRetrace) {
    SetStart(32000);
    EXPECT_EQ(vga_->start_address(), 32000);
    EXPECT_EQ(vga_->crtc(hw::CrtcStartAddressHigh), 32000 >> 8);
    EXPECT_EQ(vga_->crtc(hw::CrtcStartAddressLow), 32000 & 0xFF);
    EXPECT_EQ(vga_->latched_start(), 0);
    SetMapMask(0x0F);
    vga_->WriteMemory(32000, 0x80);
    ClearScanDoubling();
    EXPECT_EQ(At(0, 0), (Pixel{0, 0, 0}));  // the picture still starts at 0
    vga_->LatchAtRetrace();
    picture_.clear();
    EXPECT_EQ(vga_->latched_start(), 32000);
    EXPECT_EQ(At(0, 0), (Pixel{255, 255, 255}));
    EXPECT_EQ(At(1, 0), (Pixel{0, 0, 0}));
}

TEST_F(VgaTest, ScanDoublingShowsEachRowOnTwoLines) {
    SetMapMask(0x0F);
    vga_->WriteMemory(80, 0xFF);  // row 1, first 8 pixels
    Pixel white{255, 255, 255}, black{0, 0, 0};
    EXPECT_EQ(At(0, 1), black);
    EXPECT_EQ(At(0, 2), white);
    EXPECT_EQ(At(0, 3), white);
    EXPECT_EQ(At(0, 4), black);
    ClearScanDoubling();
    EXPECT_FALSE(vga_->scan_doubling());
    picture_.clear();
    EXPECT_EQ(At(0, 1), white);
    EXPECT_EQ(At(0, 2), black);
    EXPECT_EQ(At(7, 1), white);
    EXPECT_EQ(At(8, 1), black);
}

// Drawing some lines of the picture leaves every byte of the others as it was,
// the byte after the last pixel drawn too.
TEST_F(VgaTest, DrawingSomeLinesLeavesTheOthersAsTheyWere) {
    SetMapMask(0x0F);
    for (uint16_t offset = 0; offset < 200 * 80; ++offset) vga_->WriteMemory(offset, 0xFF);
    for (auto [first, last] : {std::pair{10, 20}, std::pair{0, 0}, std::pair{399, 399}}) {
        std::vector<uint8_t> rgb(GraphicsPictureBytes, 0x11);
        RenderGraphicsPictureLines(*vga_, first, last, rgb);
        for (int line = 0; line < GraphicsPictureHeight; ++line) {
            const uint8_t expected = line >= first && line <= last ? 0xFF : 0x11;
            const uint8_t* row = &rgb[size_t(line) * GraphicsPictureWidth * 3];
            EXPECT_EQ(std::count(row, row + GraphicsPictureWidth * 3, expected), GraphicsPictureWidth * 3)
                << "lines " << first << "-" << last << ", line " << line;
        }
    }
}

TEST_F(VgaTest, PixelColourIsThePlaneBitsThroughThePaletteRegisters) {
    // Register i names DAC entry 15 - i; overscan kept apart.
    uint8_t registers[Vga::PaletteLoadBytes];
    for (int i = 0; i < 16; ++i) registers[i] = uint8_t(15 - i);
    registers[16] = 0x2A;
    vga_->LoadPaletteRegisters(registers);
    EXPECT_EQ(vga_->overscan(), 0x2A);
    for (int entry = 0; entry < 16; ++entry) SetDac(uint8_t(entry), uint8_t(entry), 0, 0);
    ClearScanDoubling();
    // Pixel x of row 0 gets colour index x: plane n's bit set where bit n of x is.
    for (int plane = 0; plane < 4; ++plane) {
        SetMapMask(uint8_t(1 << plane));
        uint8_t first = 0, second = 0;
        for (int x = 0; x < 8; ++x) first |= uint8_t(((x >> plane) & 1) << (7 - x));
        for (int x = 8; x < 16; ++x) second |= uint8_t(((x >> plane) & 1) << (15 - x));
        vga_->WriteMemory(0, first);
        vga_->WriteMemory(1, second);
    }
    for (int x = 0; x < 16; ++x) EXPECT_EQ(At(x, 0).r, Dac6To8(uint8_t(15 - x))) << "colour index " << x;
}

// The shots' palette image: every pixel's index, through its palette entry, is the
// RGB picture's pixel, with palette registers, DAC, start address and line
// doubling all away from their defaults.
TEST_F(VgaTest, IndexPictureShowsTheSameColoursAsTheRgbPicture) {
    uint8_t registers[Vga::PaletteLoadBytes];
    for (int i = 0; i < 16; ++i) registers[i] = uint8_t((i * 7 + 3) & 0x0F);
    registers[16] = 0;
    vga_->LoadPaletteRegisters(registers);
    for (int entry = 0; entry < 16; ++entry) SetDac(uint8_t(entry), uint8_t(entry * 4), uint8_t(63 - entry), 9);
    uint32_t noise = 12345;
    for (int plane = 0; plane < 4; ++plane) {
        SetMapMask(uint8_t(1 << plane));
        for (uint32_t offset = 0; offset < Vga::PlaneBytes; ++offset) {
            noise = noise * 1103515245 + 12345;
            vga_->WriteMemory(uint16_t(offset), uint8_t(noise >> 16));
        }
    }
    SetStart(65000);  // the address counter wraps at 64 KB
    vga_->LatchAtRetrace();
    for (bool doubled : {true, false}) {
        if (!doubled) ClearScanDoubling();
        std::vector<uint8_t> rgb(GraphicsPictureBytes), packed(GraphicsIndexBytes), palette(GraphicsPaletteBytes);
        RenderGraphicsPicture(*vga_, rgb);
        RenderGraphicsIndices(*vga_, packed, palette);
        int wrong = 0;
        for (size_t pixel = 0; pixel < size_t(GraphicsPictureWidth) * GraphicsPictureHeight; ++pixel) {
            const int index = pixel % 2 == 0 ? packed[pixel / 2] >> 4 : packed[pixel / 2] & 0x0F;
            wrong += !std::equal(&rgb[pixel * 3], &rgb[pixel * 3 + 3], &palette[size_t(index) * 3]);
        }
        EXPECT_EQ(wrong, 0) << (doubled ? "lines doubled" : "lines single");
    }
}

TEST(VgaOps, DisplayOperationsGoThroughTheModelsPorts) {
    Vga& vga = TheVga();
    hw::SetVideoMode(0x0E);
    hw::WriteCrtc(0x09, hw::ReadCrtc(0x09) & 0x7F);
    EXPECT_FALSE(vga.scan_doubling());
    EXPECT_EQ(vga.crtc(0x09), 0x40);

    hw::SetDisplayStart(0x7D00);
    EXPECT_EQ(vga.start_address(), 0x7D00);
    EXPECT_EQ(vga.In(hw::CrtcIndexPort), hw::CrtcStartAddressLow);  // the low byte went last
    uint16_t before = vga.latched_start();
    EXPECT_NE(before, 0x7D00);
    hw::WaitRetrace();
    EXPECT_EQ(vga.latched_start(), 0x7D00);

    hw::SetWritePlanes(0x06);
    hw::WriteDisplay(100, 0x3C);
    hw::SetReadPlane(1);
    EXPECT_EQ(hw::ReadDisplay(100), 0x3C);
    hw::SetReadPlane(3);
    EXPECT_EQ(hw::ReadDisplay(100), 0x00);

    hw::SetDacColour(5, 1, 2, 3);
    EXPECT_EQ(vga.dac(5), (Rgb6{1, 2, 3}));

    hw::SetCursorShape(0x0800);
    EXPECT_EQ(TheTextScreen().cursor_shape, 0x0800);
    hw::SetVideoMode(0x03);
    EXPECT_FALSE(vga.graphics());
    EXPECT_EQ(TheTextScreen().cursor_shape, TextScreen::DefaultCursorShape);
}

// Leaving graphics completes the frame in progress with the graphics it had.
TEST(VgaOps, LeavingGraphicsShowsThePendingFrameFirst) {
    struct Recorder : RunObserver {
        std::vector<std::pair<uint32_t, bool>> frames;  // frame, still in graphics
        void OnFrame(uint64_t frame) override { frames.emplace_back(frame, TheVga().graphics()); }
    };
    static Recorder recorder;
    hw::SetVideoMode(0x0E);
    hw::model::Run().AddObserver(&recorder);
    hw::WaitRetrace();
    uint32_t frame = hw::model::Run().frame();
    hw::SetVideoMode(0x03);
    ASSERT_FALSE(recorder.frames.empty());
    EXPECT_EQ(recorder.frames.back(), (std::pair<uint32_t, bool>{frame, true}));
}

}  // namespace
}  // namespace hw::model
