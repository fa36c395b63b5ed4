// Dot plotting on the modelled VGA: the clip window, the four copies, the erase
// lists, and which planes a plot or an erase may touch.
#include <gtest/gtest.h>

#include <vector>

#include "hw/model/vga/vga.h"
#include "hw/vga.h"
#include "sphereintro/dots.h"
#include "sphereintro/loop_state.h"
#include "sphereintro/sphere.h"

namespace {

uint8_t PlaneByte(int plane, uint16_t offset) { return hw::model::TheVga().plane(plane)[offset]; }

int SetBytesInPlane(int plane) {
    int count = 0;
    for (uint32_t i = 0; i < hw::model::Vga::PlaneBytes; ++i) count += hw::model::TheVga().plane(plane)[i] != 0;
    return count;
}

class Dots : public ::testing::Test {
protected:
    void SetUp() override {
        hw::SetVideoMode(0x0E);  // clears all four planes
        PageOffset = 0;
        NearListEnd = NearList;
        FarListEnd = FarList;
        ErasePointer = Page0EraseList.Offsets;
    }
    void Near(std::vector<ScreenPoint> points) { NearListEnd = std::copy(points.begin(), points.end(), NearList); }
    void Far(std::vector<ScreenPoint> points) { FarListEnd = std::copy(points.begin(), points.end(), FarList); }
    int Recorded() const { return static_cast<int>(ErasePointer - Page0EraseList.Offsets); }
};

struct ClipCase {
    int16_t x, y;
    bool drawn;
};

TEST_F(Dots, ClipsToColumns0To639AndRows82To317) {
    const ClipCase cases[] = {
        {639, 100, true},
        {640, 100, false},
        {-1, 100, false},
        {0, 100, true},
        {HiddenCoordinate, HiddenCoordinate, false},
        {100, 81, false},
        {100, 82, true},
        {100, 317, true},
        {100, 318, false},
        {100, -5, false},
        {100, -32768, false},
        {100, 32767, false},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
        SetUp();
        Near({{c.x, c.y}});
        PlotNearDots();
        EXPECT_EQ(Recorded(), c.drawn ? 1 : 0);
        EXPECT_EQ(SetBytesInPlane(1), c.drawn ? 4 : 0);
    }
}

TEST_F(Dots, FirstColumnOfTheWindowOnTheSecondPage) {
    PageOffset = 32000;
    Near({{0, 82}});
    PlotNearDots();
    ASSERT_EQ(Recorded(), 1);
    EXPECT_EQ(Page0EraseList.Offsets[0], 38560);
    for (uint16_t at : {38560, 38580, 38600, 38620}) {
        EXPECT_EQ(PlaneByte(1, at), 0x80) << at;
        EXPECT_EQ(PlaneByte(0, at) | PlaneByte(2, at) | PlaneByte(3, at), 0) << at;
    }
    EXPECT_EQ(SetBytesInPlane(1), 4);
}

TEST_F(Dots, FarDotsGoToPlaneTwoWithTheirBitMask) {
    Far({{13, 100}});
    PlotFarDots();
    EXPECT_EQ(PlaneByte(2, 8001), 0x04);  // byte column 1, third pixel
    EXPECT_EQ(PlaneByte(2, 8061), 0x04);
    EXPECT_EQ(SetBytesInPlane(1), 0);
    EXPECT_EQ(SetBytesInPlane(2), 4);
}

TEST_F(Dots, CopiesPastTheRowsEndLandOnTheNextRow) {
    Near({{200, 100}});
    PlotNearDots();
    const uint16_t row = 100 * 80, next = 101 * 80;
    EXPECT_EQ(PlaneByte(1, row + 25), 0x80);
    EXPECT_EQ(PlaneByte(1, row + 45), 0x80);
    EXPECT_EQ(PlaneByte(1, row + 65), 0x80);
    EXPECT_EQ(PlaneByte(1, next + 5), 0x80);
}

TEST_F(Dots, TwoDotsInOneByteAreBothSetAndBothRecorded) {
    Near({{16, 90}, {19, 90}});
    PlotNearDots();
    EXPECT_EQ(PlaneByte(1, 90 * 80 + 2), 0x80 | 0x10);
    ASSERT_EQ(Recorded(), 2);
    EXPECT_EQ(Page0EraseList.Offsets[0], Page0EraseList.Offsets[1]);
}

TEST_F(Dots, NearAndFarOnOnePixelSetBothPlanes) {
    Near({{50, 150}});
    Far({{50, 150}});
    PlotNearDots();
    PlotFarDots();
    EXPECT_EQ(PlaneByte(1, 150 * 80 + 6), 0x20);
    EXPECT_EQ(PlaneByte(2, 150 * 80 + 6), 0x20);
    EXPECT_EQ(Recorded(), 2);
}

// A far dot beside a near one in the same byte: the far plot reads plane 2 back,
// so plane 1's bit does not leak into it.
TEST_F(Dots, EachPlotReadsBackThePlaneItWrites) {
    Near({{48, 150}});
    Far({{49, 150}});
    PlotNearDots();
    PlotFarDots();
    for (uint16_t copy : {0, 20, 40, 60}) {
        EXPECT_EQ(PlaneByte(1, 150 * 80 + 6 + copy), 0x80) << copy;
        EXPECT_EQ(PlaneByte(2, 150 * 80 + 6 + copy), 0x40) << copy;
    }
    EXPECT_EQ(hw::model::TheVga().read_map(), 2);
}

TEST_F(Dots, EmptyListsDrawNothingAndLeaveThePointer) {
    PlotNearDots();
    PlotFarDots();
    EXPECT_EQ(Recorded(), 0);
    EXPECT_EQ(SetBytesInPlane(1) + SetBytesInPlane(2), 0);
}

// Plane 0 and 3 bits under the dots (bars' and text's planes) survive a plot and
// an erase; the erase clears exactly the recorded bytes of planes 1 and 2.
TEST_F(Dots, RedrawErasesThePagesOldDotsAndKeepsTheOtherPlanes) {
    hw::SetWritePlanes(0x09);
    for (uint16_t at = 0; at < 32000; ++at) hw::WriteDisplay(at, 0xFF);
    hw::SetWritePlanes(0x06);
    hw::WriteDisplay(200 * 80 + 70, 0x55);  // a byte no dot touches
    Page0EraseList.EraseListEnd = Page0EraseList.Offsets;

    Near({{30, 120}});
    Far({{31, 121}});
    RedrawDots(Page0EraseList);
    ASSERT_EQ(Page0EraseList.EraseListEnd - Page0EraseList.Offsets, 2);
    EXPECT_EQ(PlaneByte(1, 120 * 80 + 3), 0x02);
    EXPECT_EQ(PlaneByte(2, 121 * 80 + 3 + 60), 0x01);

    Near({{100, 200}});
    FarListEnd = FarList;
    RedrawDots(Page0EraseList);
    ASSERT_EQ(Page0EraseList.EraseListEnd - Page0EraseList.Offsets, 1);
    EXPECT_EQ(Page0EraseList.Offsets[0], 200 * 80 + 12);
    EXPECT_EQ(PlaneByte(1, 120 * 80 + 3), 0);
    EXPECT_EQ(PlaneByte(2, 121 * 80 + 3 + 60), 0);
    EXPECT_EQ(PlaneByte(1, 200 * 80 + 12 + 40), 0x08);
    EXPECT_EQ(SetBytesInPlane(1), 4 + 1);
    EXPECT_EQ(SetBytesInPlane(2), 1);
    EXPECT_EQ(PlaneByte(2, 200 * 80 + 70), 0x55);
    for (int plane : {0, 3}) {
        for (uint16_t at = 0; at < 32000; ++at) ASSERT_EQ(PlaneByte(plane, at), 0xFF) << plane << " " << at;
    }
}

TEST_F(Dots, EraseClearsWholeBytesOfPlanesOneAndTwo) {
    hw::SetWritePlanes(0x0F);
    for (uint16_t at : {1000, 1020, 1040, 1060, 1080}) hw::WriteDisplay(at, 0xFF);
    const uint16_t list[] = {1000};
    EraseDots(list, list + 1);
    for (uint16_t at : {1000, 1020, 1040, 1060}) {
        EXPECT_EQ(PlaneByte(1, at) | PlaneByte(2, at), 0) << at;
        EXPECT_EQ(PlaneByte(0, at) & PlaneByte(3, at), 0xFF) << at;
    }
    EXPECT_EQ(PlaneByte(1, 1080), 0xFF);
}

}  // namespace
