// Dots in planes 1 and 2. Each plot reads the display byte back through the read
// map select of the plane it writes, so the OR keeps that plane's other pixels and
// the map mask keeps every other plane out of it.
#include "sphereintro/dots.h"

#include "hw/vga.h"
#include "sphereintro/loop_state.h"
#include "sphereintro/sphere.h"

EraseList Page0EraseList = {{}, Page0EraseList.Offsets};
EraseList Page32000EraseList = {{}, Page32000EraseList.Offsets};
uint16_t* ErasePointer = Page0EraseList.Offsets;

namespace {

constexpr uint8_t NearReadPlane = 1;
constexpr uint8_t NearPlaneMask = hw::PlaneBit(NearReadPlane);
constexpr uint8_t FarReadPlane = 2;
constexpr uint8_t FarPlaneMask = hw::PlaneBit(FarReadPlane);
constexpr uint8_t DotPlanesMask = NearPlaneMask | FarPlaneMask;
constexpr int Copies = 4;

void PlotDots(const ScreenPoint* start, const ScreenPoint* end, uint8_t plane_mask, uint8_t read_plane) {
    hw::SetWritePlanes(plane_mask);
    hw::SetReadPlane(read_plane);
    for (const ScreenPoint* point = start; point != end; ++point) {
        uint16_t x = static_cast<uint16_t>(point->x);
        if (x > LastColumnPixel) continue;  // negative x and HiddenMark too
        int16_t y = point->y;
        if (y < WindowTopRow || static_cast<uint16_t>(y) > static_cast<uint16_t>(WindowBottomRow)) continue;
        uint16_t offset = static_cast<uint16_t>((x >> 3) + RowTable[y] + PageOffset);
        *ErasePointer++ = offset;
        uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
        for (int copy = 0; copy < Copies; ++copy) {
            uint16_t at = static_cast<uint16_t>(offset + copy * CopyDistanceBytes);
            hw::WriteDisplay(at, static_cast<uint8_t>(hw::ReadDisplay(at) | mask));
        }
    }
}

}  // namespace

void PlotNearDots() { PlotDots(NearList, NearListEnd, NearPlaneMask, NearReadPlane); }

void PlotFarDots() { PlotDots(FarList, FarListEnd, FarPlaneMask, FarReadPlane); }

// Clears whole bytes of planes 1 and 2; neighbours in the same byte are plotted
// again right after, in the same frame, before the page is shown.
void EraseDots(const uint16_t* start, const uint16_t* end) {
    hw::SetWritePlanes(DotPlanesMask);
    for (const uint16_t* entry = start; entry != end; ++entry) {
        for (int copy = 0; copy < Copies; ++copy)
            hw::WriteDisplay(static_cast<uint16_t>(*entry + copy * CopyDistanceBytes), 0);
    }
}

void RedrawDots(EraseList& list) {
    EraseDots(list.Offsets, list.EraseListEnd);
    ErasePointer = list.Offsets;
    PlotNearDots();
    PlotFarDots();
    list.EraseListEnd = ErasePointer;
}
