// The music kit: an FM song player behind three calls, playing from the timer tick.
#pragma once
#include <stdint.h>

namespace hw {

// An AdLib-compatible card: the OPL2's address (and status) port, its data port
// right after it.
inline constexpr uint16_t AdLibAddressPort = 0x388;
inline constexpr uint16_t AdLibDataPort = 0x389;

// AH=04h: true (carry clear) when an OPL2 card answers, false (carry set) when none does.
bool DetectCard();

// AH=00h: plays the module from position 0 in the background, from the timer tick,
// until StopSong; a second start begins the song again. The module stays in place.
void StartSong(const uint8_t* module, uint16_t length);

// AH=02h: silences the card and gives the timer tick back; does nothing when idle.
void StopSong();

}  // namespace hw
