// The vertical retrace on the modelled PC: each wait ends the display frame in
// progress and begins the next, and the CRTC takes the start address for it.
#include "hw/model/run_control.h"
#include "hw/model/vga/vga.h"
#include "hw/vga.h"

namespace hw {

void WaitRetrace() {
    host::RunControl& run = host::Run();
    run.EndFrame();
    host::TheVga().LatchAtRetrace();
    run.BeginFrame();
}

}  // namespace hw
