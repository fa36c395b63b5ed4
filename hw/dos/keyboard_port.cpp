// The keyboard controller's data port, read directly: with IRQ1 masked the BIOS
// never takes the byte, so each read sees the key the controller holds.
#include "hw/dos/port_io.h"
#include "hw/keyboard.h"

namespace hw {

uint8_t ReadScanCode() { return dos::InByte(KeyboardDataPort); }

}  // namespace hw
