// The vertical retrace on the modelled PC: each wait begins the next display frame.
#include "hw/host/run_control.h"

namespace hw {

void WaitRetrace() { host::Run().BeginRetrace(); }

}  // namespace hw
