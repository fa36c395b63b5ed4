// The stored song: a module in the layout the music kit plays, read in place.
#pragma once
#include <stdint.h>

extern const uint8_t SongModule[5043];
