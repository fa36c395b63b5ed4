/*
 * Prints text through DOS, which stops at '$', not at zero.
 */
#include "hw/dos.h"
#include "hw/dos/bios.h"

namespace hw {

void DosPrint(const char* dollar_terminated) { dos::DosPrintString(dollar_terminated); }

}  // namespace hw
