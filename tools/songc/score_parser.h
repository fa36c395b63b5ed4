// Reads a song score's text into a Score, or says on which line it goes wrong.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "tools/songc/score.h"

namespace tools::songc {

// Parses and checks a whole score: every value in range, every pattern the order
// list plays defined, the order list ending in a jump. A failure's line starts
// with the number of the score's line at fault ("12: unknown note"), where the
// fault lies on one.
base::Result<Score> ParseScore(std::string_view text);

}  // namespace tools::songc
