// The song-module player: reads a module in place and, once per timer tick,
// writes what the stored values ask of the OPL2 through fm::OplWrite.
#pragma once
#include <stdint.h>

namespace fm {

// Starts the module from position 0, row 0, with speed 2 and every channel c
// on instrument c. The module is read in place and never beyond `length`.
// A song already playing is stopped first. A module too short to hold its
// order list, or whose jumps from position 0 loop without reaching a pattern,
// is not started (PlayerActive() stays false).
void PlayerStart(const uint8_t* module, uint16_t length);

// Whether PlayerStart would start this module: long enough for its order list,
// and position 0 leads through the jumps to a pattern. Reads only, writes nothing.
bool ModulePlayable(const uint8_t* module, uint16_t length);

// One timer tick of playback; does nothing when no song is started.
void PlayerTick();

// Keys every channel off, silences the card and forgets the song.
void PlayerStop();

// Whether a song is playing.
bool PlayerActive();

// The song position and row that the next row played will come from.
struct PlayerPosition {
    uint8_t position;
    uint8_t row;
};
PlayerPosition PlayerWhere();

// Ticks a row now (1 to 16).
uint8_t PlayerSpeed();

// A listener's skip: the next tick plays row 0 of position `position` (after
// following its jump entries; past position 50, position 0). Nothing when no
// song is playing.
void PlayerJumpTo(uint8_t position);

}  // namespace fm
