#include "hw/dos/boot/end_of_run.h"

#include "hw/dos/bios.h"
#include "hw/dos/boot/console.h"
#include "hw/dos/boot/far_memory.h"
#include "hw/dos/boot/memory_map.h"
#include "hw/dos/port_io.h"

namespace {

constexpr char ClosingLine[] = "The PC may now be switched off, or a key restarts it.\r\n";

// 0040:0072h = 1234h asks the BIOS for a warm start: no memory test.
constexpr uint16_t ResetFlagOffset = 0x72;
constexpr uint16_t WarmStart = 0x1234;
// The keyboard controller: command FEh pulses the processor's reset line, once
// its input buffer (status bit 1) has taken the last byte written.
constexpr uint16_t ControllerStatusPort = 0x64;
constexpr uint8_t InputBufferFull = 0x02;
constexpr uint8_t PulseResetLine = 0xFE;
constexpr int ControllerWaitReads = 0x10000;

// INT 10h AH=03h: the cursor's column in DL.
uint8_t CursorColumn() {
    uint16_t ax = 0x0300, dx;
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(ax), "=d"(dx)
                 : "b"(uint16_t{0})
                 : "cx", "cc", "memory");
    return static_cast<uint8_t>(dx);
}

// Keys typed during the show (the card takes one of them) would restart the PC
// at once; only a key pressed after the closing line counts.
void WaitForANewKey() {
    while (dos::BiosKeyWaiting()) dos::BiosReadKey();
    dos::BiosReadKey();
}

[[noreturn]] void Restart() {
    boot::PokeWord(boot::BiosDataSegment, ResetFlagOffset, WarmStart);
    for (int i = 0; i < ControllerWaitReads && (dos::InByte(ControllerStatusPort) & InputBufferFull); ++i) {}
    dos::OutByte(ControllerStatusPort, PulseResetLine);
    // A PC whose controller does not reset it starts again at the reset vector.
    asm volatile("ljmp $0xFFFF, $0x0000");
    __builtin_unreachable();
}

}  // namespace

namespace boot {

void EndOfRun(uint8_t return_code) {
    asm volatile("sti");  // the keyboard's interrupt fills the BIOS key buffer
    Log("exit code ");
    LogDecimal(return_code);
    Log("\r\n");
    if (CursorColumn() != 0) PutText("\r\n");
    PutText(ClosingLine);
    WaitForANewKey();
    Restart();
}

}  // namespace boot
