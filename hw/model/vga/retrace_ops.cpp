// The vertical retrace on the modelled PC: each wait ends the display frame in
// progress and begins the next, and the CRTC takes the start address for it.
#include "hw/model/run_control.h"
#include "hw/model/vga/vga.h"
#include "hw/vga.h"

namespace hw {

void WaitRetrace() {
    hw::model::RunControl& run = hw::model::Run();
    run.EndFrame();
    hw::model::TheVga().LatchAtRetrace();
    run.BeginFrame();
}

}  // namespace hw
