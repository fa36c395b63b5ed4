// INT 16h on the modelled PC: the BIOS key buffer.
#include "hw/model/keyboard/bios_keyboard.h"
#include "hw/text.h"

namespace hw {

bool KeyWaiting() { return hw::model::TheBiosKeyBuffer().Waiting(); }

// The real service waits for a key; the program only reads after KeyWaiting, and a
// headless run has no one to type, so an empty buffer gives 0 instead of a hang.
uint16_t ReadKey() { return hw::model::TheBiosKeyBuffer().Pop(); }

}  // namespace hw
