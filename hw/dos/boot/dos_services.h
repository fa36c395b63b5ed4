// The DOS calls the programs make, answered by the loader: INT 21h AH=09h (print
// DS:DX up to its "$"), AH=25h and AH=35h (set and get the interrupt vector AL),
// AH=4Ch (end with the return code AL), and INT 20h (end with return code 0).
#pragma once

namespace boot {

// Points INT 20h and INT 21h at the loader.
void InstallDosServices();

}  // namespace boot
