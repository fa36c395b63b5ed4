// The BIOS's video services: the mode set and the palette registers.
#include "hw/dos/bios.h"
#include "hw/vga.h"

namespace hw {

void SetVideoMode(uint8_t mode) { dos::BiosSetVideoMode(mode); }

void LoadPaletteRegisters(const uint8_t* registers) { dos::BiosLoadPaletteRegisters(registers); }

}  // namespace hw
