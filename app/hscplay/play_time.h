// A time of the song as hscplay shows it: minutes, seconds and tenths, "2:05.3".
#pragma once

#include <cstdint>
#include <string>

namespace app {

// The time of `samples` samples at the FM card's rate.
std::string PlayTime(uint64_t samples);

}  // namespace app
