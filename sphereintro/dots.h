// Dot plotting: each projected point becomes one pixel, four times 160 pixels
// apart, in plane 1 (near) or plane 2 (far) of the page being drawn, and is taken
// away again two frames later through that page's erase list.
#pragma once
#include <stdint.h>

#include "sphereintro/sphere.h"

constexpr int RowTableSize = 400;
constexpr int EraseListCapacity = SphereModelSize;  // one entry for each sphere point

constexpr int16_t WindowTopRow = 82;      // first row between the bars
constexpr int16_t WindowBottomRow = 317;  // last row between the bars
constexpr uint16_t LastColumnPixel = 639;
constexpr uint16_t CopyDistanceBytes = 20;  // 160 pixels

// Entry y is 80 * y, the byte offset of row y within a page.
extern const uint16_t RowTable[RowTableSize];

// The display-memory offsets (page included) of the first copy of every dot
// plotted into one page, and the end of the valid entries.
struct EraseList {
    uint16_t Offsets[EraseListCapacity];
    uint16_t* EraseListEnd;
};

extern EraseList Page0EraseList;      // the page at offset 0
extern EraseList Page32000EraseList;  // the page at offset 32000

// The erase list of the page at `page_offset` (0 or 32000).
inline EraseList& EraseListOfPage(uint16_t page_offset) {
    return page_offset == 0 ? Page0EraseList : Page32000EraseList;
}
extern uint16_t* ErasePointer;

// Erases the page by `list`, plots NearList and FarList into the page that
// PageOffset names and records the new dots in `list`.
void RedrawDots(EraseList& list);
void PlotNearDots();
void PlotFarDots();
void EraseDots(const uint16_t* start, const uint16_t* end);
