// The vertical retrace as input status register 1 shows it.
#pragma once
#include "hw/dos/port_io.h"
#include "hw/vga.h"

namespace dos {

// Waits out a retrace already running, then waits for the next one to begin.
inline void WaitRetraceStart() {
    while (InByte(hw::InputStatus1Port) & hw::VerticalRetraceBit) {}
    while (!(InByte(hw::InputStatus1Port) & hw::VerticalRetraceBit)) {}
}

}  // namespace dos
