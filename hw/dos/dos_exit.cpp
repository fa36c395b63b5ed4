/*
 * Ends the program through DOS, passing the return code along.
 */
#include "hw/dos.h"
#include "hw/dos/bios.h"

namespace hw {

void DosExit(uint8_t return_code) { dos::DosTerminate(return_code); }

}  // namespace hw
