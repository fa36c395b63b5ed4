// The two DOS services the programs use.
#pragma once
#include <stdint.h>

namespace hw {

// INT 21h AH=09h: prints the text up to (not including) its "$".
void DosPrint(const char* dollar_terminated);

// INT 21h AH=4Ch: ends the program with a return code.
[[noreturn]] void DosExit(uint8_t return_code);

}  // namespace hw
