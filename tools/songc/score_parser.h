// Reads a song score's text into a Score, or says on which line it goes wrong.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/songc/score.h"

namespace tools::songc {

struct ScoreError {
    int line = 0;  // 1-based; 0 when the fault is not on one line
    std::string message;
};

struct ParseResult {
    std::optional<Score> score;
    ScoreError error;  // meaningful when score is empty
};

// Parses and checks a whole score: every value in range, every pattern the order
// list plays defined, the order list ending in a jump.
ParseResult ParseScore(std::string_view text);

}  // namespace tools::songc
