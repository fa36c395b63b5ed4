#include "output/picture_fit.h"

#include <algorithm>
#include <cstddef>

namespace output {

namespace {

constexpr size_t PixelBytes = 3;

}  // namespace

void FitPicture(std::span<const uint8_t> from, int from_width, int from_height, std::span<uint8_t> to, int to_width,
                int to_height) {
    const size_t to_row_bytes = size_t(to_width) * PixelBytes;
    const size_t from_row_bytes = size_t(from_width) * PixelBytes;
    int drawn_from_row = -1;
    for (int y = 0; y < to_height; ++y) {
        uint8_t* row = to.data() + size_t(y) * to_row_bytes;
        const int from_row = int(int64_t(y) * from_height / to_height);
        if (from_row == drawn_from_row) {
            std::copy_n(row - to_row_bytes, to_row_bytes, row);
            continue;
        }
        drawn_from_row = from_row;
        const uint8_t* source = from.data() + size_t(from_row) * from_row_bytes;
        if (from_width == to_width) {
            std::copy_n(source, to_row_bytes, row);
            continue;
        }
        for (int x = 0; x < to_width; ++x)
            std::copy_n(source + size_t(int64_t(x) * from_width / to_width) * PixelBytes, PixelBytes,
                        row + size_t(x) * PixelBytes);
    }
}

}  // namespace output
