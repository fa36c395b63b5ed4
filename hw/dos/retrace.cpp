// One retrace wait a display frame: the programs' only pacing.
#include "hw/dos/retrace.h"

namespace hw {

void WaitRetrace() { dos::WaitRetraceStart(); }

}  // namespace hw
