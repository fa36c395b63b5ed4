// Lays a checked score out as song-module bytes: the instrument bank, the order
// list and the patterns the order list plays.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/songc/score.h"

namespace tools::songc {

// The 12 bytes of one instrument as the player loads them into the chip.
std::array<uint8_t, fm::InstrumentBytes> InstrumentRecord(const Instrument& instrument);

std::vector<uint8_t> BuildModule(const Score& score);

}  // namespace tools::songc
