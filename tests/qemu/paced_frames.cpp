// SPHPACE.COM's retrace wait: the real one, with the display frames counted
// against the BIOS's timer ticks (the 32-bit count at 0040:006Ch, which the
// PIT's channel 0 advances at 1193182 / 65536 = 18.2065 Hz). At the first frame
// that finds the count at a new multiple of TicksBetweenLines it writes a line
// "frame F tick T" to port E9h, the debug console of QEMU and Bochs: frames over
// ticks give the display's rate in the machine's own time, whatever the host's
// load does to the emulator's speed.
#include "hw/dos/port_io.h"
#include "hw/dos/retrace.h"
#include "hw/vga.h"

namespace {

constexpr uint16_t DebugConsolePort = 0xE9;
constexpr uint32_t TicksBetweenLines = 18;  // about a second
constexpr uint16_t BiosDataSegment = 0x0040;
constexpr uint16_t TickCountOffset = 0x6C;

uint32_t frame = 0;
uint32_t last_tick = 0;

// The count changes in the timer's interrupt: read it with interrupts off, so
// its two words belong together.
uint32_t BiosTicks() {
    uint32_t ticks;
    asm volatile(
        "pushfl\n\tcli\n\tpushw %%es\n\tmovw %w1, %%es\n\tmovl %%es:(%w2), %0\n\tpopw %%es\n\tpopfl"
        : "=r"(ticks)
        : "r"(BiosDataSegment), "b"(TickCountOffset)
        : "memory");
    return ticks;
}

void Put(const char* text) {
    while (*text) dos::OutByte(DebugConsolePort, static_cast<uint8_t>(*text++));
}

void PutDecimal(uint32_t value) {
    char digits[10];
    int count = 0;
    do digits[count++] = static_cast<char>('0' + value % 10);
    while ((value /= 10) != 0);
    while (count > 0) dos::OutByte(DebugConsolePort, static_cast<uint8_t>(digits[--count]));
}

}  // namespace

namespace hw {

void WaitRetrace() {
    dos::WaitRetraceStart();
    ++frame;
    uint32_t tick = BiosTicks();
    if (tick != last_tick && tick % TicksBetweenLines == 0) {
        Put("frame ");
        PutDecimal(frame);
        Put(" tick ");
        PutDecimal(tick);
        Put("\r\n");
    }
    last_tick = tick;
}

}  // namespace hw
