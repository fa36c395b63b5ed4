// The system timer tick (INT 1Ch, called by the BIOS from IRQ0 about 18.2 times a
// second) hooked for the music.
#pragma once
#include <stdint.h>

namespace dos {

inline constexpr uint8_t TimerTickVector = 0x1C;

// Points INT 1Ch at the entry stub; with `chain`, every tick goes on to the
// handler that was there before.
void InstallTickHook(bool chain);

// Puts the handler from before InstallTickHook back.
void RemoveTickHook();

// While held, ticks skip the player (they still chain): the main flow starts
// and stops the song without a tick running the player halfway through.
void HoldTicks(bool held);

}  // namespace dos

// Called by the stub on every tick, with DS = ES = SS = the program's segment on
// a stack of its own.
extern "C" void DosTimerTick();
