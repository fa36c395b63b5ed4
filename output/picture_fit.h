// A picture drawn at another size, pixel for pixel: each pixel of the new size
// shows the nearest pixel of the old at or above and left of it, so colours stay
// exact and rows or columns are repeated (or dropped) as their share falls. A
// 720x400 text screen at 640 columns loses the ninth column of each 9-pixel cell,
// as a VGA in its 8-dot text mode shows it; 400 rows at 480 repeat every fifth.
#pragma once

#include <cstdint>
#include <span>

namespace output {

// Draws `from` (`from_width` x `from_height` RGB) into `to` (`to_width` x `to_height`).
void FitPicture(std::span<const uint8_t> from, int from_width, int from_height, std::span<uint8_t> to, int to_width,
                int to_height);

}  // namespace output
