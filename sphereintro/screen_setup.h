// Taking over the display and giving it back: the opening before the frame loop,
// the closing after it, and the colours and the farewell line they use.
#pragma once
#include <stdint.h>

extern const uint8_t DacTable[48];      // DAC entries 0..15: red, green, blue, 6-bit
extern const uint8_t PaletteTable[17];  // palette registers 0..15, then overscan
extern const char SignOffLine[];        // printed by DOS at exit, ends in "$"

// Masks IRQ1, sets 640x400 16 colours, unpacks the font, plays the opening.
// Returns with page 0 on screen, both pages holding the bars at rest.
void ScreenSetup();

// Plays the closing on page 0, returns to text mode, prints the sign-off,
// unmasks IRQ1 and ends the program with return code 0.
[[noreturn]] void ScreenTeardown();
