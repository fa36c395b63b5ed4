// The bars of the opening and the closing: whole rows of FFh in planes 0 and 1
// (colour 3), drawn on the page at offset 0 while it is on screen.
#pragma once
#include <stdint.h>

#include "hw/vga.h"
#include "sphereintro/page_layout.h"

constexpr uint8_t BarPlanesMask = hw::PlaneBit(0) | hw::PlaneBit(1);
constexpr uint16_t TopBarRow = 80;      // bars at rest: rows 80-81 ...
constexpr uint16_t BottomBarRow = 318;  // ... and rows 318-319

constexpr uint16_t RowStart(uint16_t row) { return static_cast<uint16_t>(row * RowBytes); }

// A row of page 0, written from byte 0 to byte 79.
inline void FillRowForward(uint16_t row, uint8_t value) {
    for (uint16_t i = 0; i < RowBytes; ++i) hw::WriteDisplay(RowStart(row) + i, value);
}

// A row of page 0, written from byte 79 to byte 0.
inline void FillRowBackward(uint16_t row, uint8_t value) {
    for (uint16_t i = RowBytes; i-- > 0;) hw::WriteDisplay(RowStart(row) + i, value);
}
