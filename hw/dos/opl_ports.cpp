// The module player's register writes go to the card's ports.
#include "hw/dos/opl_ports.h"

#include "hw/fm/opl_sink.h"

namespace fm {

// An OPL2 has one register bank, 00h-FFh; the player writes nothing above it.
void OplWrite(uint16_t reg, uint8_t value) {
    if (reg <= 0xFF) dos::WriteOpl(static_cast<uint8_t>(reg), value);
}

}  // namespace fm
