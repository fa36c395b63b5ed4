// What the boot sector says of the disk it read, as the start stub stores it.
#pragma once
#include <stdint.h>

namespace boot {

struct BootDiskInfo {
    uint8_t drive;              // the BIOS's number: 00h the first floppy, 80h the first hard disk
    uint8_t sectors_per_track;  // 0: read by logical block (INT 13h extensions)
    uint16_t heads;
    uint16_t sectors_loaded;  // behind the boot sector: the loader and the program
};

}  // namespace boot

// Filled in by the start stub before .bss is cleared, so it lives in .data.
extern "C" boot::BootDiskInfo BootDisk;
