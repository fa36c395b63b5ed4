// The BIOS key buffer through INT 16h.
#include "hw/dos/bios.h"
#include "hw/text.h"

namespace hw {

bool KeyWaiting() { return dos::BiosKeyWaiting(); }

uint16_t ReadKey() { return dos::BiosReadKey(); }

}  // namespace hw
