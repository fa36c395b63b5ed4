// Lays a checked score out as song-module bytes: the instrument bank, the order
// list and the patterns the order list plays.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/songc/score.h"

namespace host::songc {

inline constexpr int InstrumentBytes = 12;
inline constexpr int BankBytes = InstrumentSlots * InstrumentBytes;  // 1536
inline constexpr int PatternBytes = RowsPerPattern * Channels * 2;   // 1152
inline constexpr int PatternsOffset = BankBytes + OrderSlots;        // 1587

// The 12 bytes of one instrument as the player loads them into the chip.
std::array<uint8_t, InstrumentBytes> InstrumentRecord(const Instrument& instrument);

std::vector<uint8_t> BuildModule(const Score& score);

}  // namespace host::songc
