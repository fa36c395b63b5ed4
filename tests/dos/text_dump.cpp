// A text frame as the host's dump writes it: the 4000 bytes of the screen at
// B800h, then the cursor shape the BIOS keeps in its data area (0040h:0060h),
// little-endian.
#include "hw/dos/far_memory.h"
#include "tests/dos/dos_file.h"
#include "tests/dos/frame_script.h"

namespace {

constexpr uint16_t ScreenBytes = 4000;
constexpr uint16_t BiosDataSegment = 0x0040;
constexpr uint16_t CursorTypeOffset = 0x0060;

uint8_t screen[ScreenBytes + 2];

uint16_t BiosCursorShape() {
    uint16_t shape;
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tmovw %%es:(%w2), %w0\n\tpopw %%es"
                 : "=r"(shape)
                 : "r"(BiosDataSegment), "b"(CursorTypeOffset)
                 : "memory");
    return shape;
}

}  // namespace

namespace dostest {

void DumpFrame(uint16_t frame) {
    uint16_t file = CreateDumpFile(frame);
    if (file == 0) return;
    for (uint16_t i = 0; i < ScreenBytes; ++i) screen[i] = dos::ReadText(i);
    uint16_t shape = BiosCursorShape();
    screen[ScreenBytes] = static_cast<uint8_t>(shape);
    screen[ScreenBytes + 1] = static_cast<uint8_t>(shape >> 8);
    WriteFile(file, screen, sizeof screen);
    CloseFile(file);
}

}  // namespace dostest
