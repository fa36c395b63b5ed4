// The end of the program's run: it has given the machine back (text mode, its
// interrupt vectors, a silent card) and its exit text is on the screen. There is
// no DOS to return to, so the screen says that the PC may be switched off, and
// a key restarts it.
#pragma once
#include <stdint.h>

namespace boot {

[[noreturn]] void EndOfRun(uint8_t return_code);

}  // namespace boot
