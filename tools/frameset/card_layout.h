// The title card's screens: the fixed layout (the heading, the ornaments of the four
// framed lines and their colours) filled with the card's texts, once for each
// position of the highlight.
#pragma once

#include <array>
#include <cstdint>

#include "tools/frameset/card_text.h"

namespace tools::frameset {

inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;
inline constexpr int ScreenBytes = ScreenColumns * ScreenRows * 2;
inline constexpr int ScreenCount = 6;

using Screen = std::array<uint8_t, ScreenBytes>;

std::array<Screen, ScreenCount> BuildScreens(const CardText& card);

}  // namespace tools::frameset
