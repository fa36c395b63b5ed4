// Where the module player's register writes go: the host's chip emulator, a test
// log, or the DOS card's ports. Resolved at link time.
#pragma once
#include <stdint.h>

namespace fm {

// One OPL register write: address 000h-0F5h on an OPL2 (a three-digit address
// only on a second register bank), then the value.
void OplWrite(uint16_t reg, uint8_t value);

}  // namespace fm
