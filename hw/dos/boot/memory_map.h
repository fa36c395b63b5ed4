// Where the boot image puts things in the first 640 KB. The interrupt vectors
// (0000:0000h), the BIOS data area (0040:0000h) and the boot sector (0000:7C00h)
// lie below the loader; the program gets a 64 KB segment of its own above it.
#pragma once
#include <stdint.h>

namespace boot {

constexpr uint16_t LoaderSegment = 0x1000;   // the boot sector loads the sectors behind it here
constexpr uint16_t ProgramSegment = 0x2000;  // the program segment prefix at 0, the .COM image at 100h
constexpr uint16_t ComImageOffset = 0x100;
constexpr uint16_t BiosDataSegment = 0x0040;

}  // namespace boot
