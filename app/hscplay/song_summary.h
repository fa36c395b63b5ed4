// What hscplay --info tells about a module, and where its passes end: the song
// is played through by the player alone, with no card to hear it, tick by tick
// until it has started again as many times as asked. A pass ends where the song
// goes on from an earlier place than the row it played last (the order list's
// jump back), after that row's ticks.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace app {

struct SongSummary {
    std::vector<uint8_t> order;       // the order list up to its first jump entry
    std::set<uint8_t> patterns;       // played in the first pass
    std::set<uint8_t> instruments;    // whose notes the first pass plays
    std::vector<uint64_t> pass_ends;  // the song tick each pass ends before (the next pass's first)
    bool endless = false;             // a pass ran past PassLimitTicks without starting again
};

// Longest pass looked for: ten minutes of timer ticks.
inline constexpr uint64_t PassLimitTicks = 600ull * 1193182 / 65536;

// Plays `passes` passes of `module` silently. No FM card may be on the bus:
// call it before the playback's card is made.
SongSummary SummariseSong(const std::vector<uint8_t>& module, uint32_t passes);

// The summary as --info prints it, a fact a line.
std::string SummaryText(const SongSummary& summary);

}  // namespace app
