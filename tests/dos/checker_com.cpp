// CHECK.COM: prints the machine state a program must give back, to compare before
// and after it: IRQ1's bit in the interrupt controller's mask register and the
// INT 1Ch (timer tick) vector, as "IRQ1 MASKED 0 INT 1C F000:FEA5".
#include "hw/dos.h"
#include "hw/dos/interrupt_vectors.h"
#include "hw/dos/port_io.h"
#include "hw/dos/tick_hook.h"
#include "hw/keyboard.h"

namespace {

char line[] = "IRQ1 MASKED ? INT 1C ????:????\r\n$";
constexpr int MaskAt = 12;
constexpr int SegmentAt = 21;
constexpr int OffsetAt = 26;

void PutHex(int at, uint16_t value) {
    for (int digit = 3; digit >= 0; --digit, value = static_cast<uint16_t>(value >> 4))
        line[at + digit] = "0123456789ABCDEF"[value & 0xF];
}

}  // namespace

// Called by the start stub (crt0.cpp), which the optimiser cannot see.
extern "C" [[gnu::used]] int DosMain() {
    line[MaskAt] = (dos::InByte(hw::PicMaskPort) & hw::KeyboardIrqBit) ? '1' : '0';
    dos::FarPointer tick = dos::GetInterruptVector(dos::TimerTickVector);
    PutHex(SegmentAt, tick.segment);
    PutHex(OffsetAt, tick.offset);
    hw::DosPrint(line);
    return 0;
}
