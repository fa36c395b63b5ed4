#include "front/picture_scaler.h"

#include <algorithm>
#include <cstring>

namespace front {

namespace {

constexpr int AspectWidth = 4;
constexpr int AspectHeight = 3;
// A box of whole columns is taken when it keeps at least this share of the largest box's width.
constexpr int WholeColumnsShareNumerator = 7;
constexpr int WholeColumnsShareDenominator = 8;

// For each of `count` output positions, the nearest of `source_count` input positions (by their centres).
std::vector<int> NearestMap(int count, int source_count) {
    std::vector<int> map(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) map[size_t(i)] = int((int64_t(2 * i + 1) * source_count) / (int64_t(2) * count));
    return map;
}

}  // namespace

Box FitPicture(int window_width, int window_height, int picture_width, int picture_height) {
    (void)picture_height;
    int width = std::min(window_width, window_height * AspectWidth / AspectHeight);
    int whole = width / picture_width * picture_width;
    if (whole > 0 && whole * WholeColumnsShareDenominator >= width * WholeColumnsShareNumerator) width = whole;
    int height = width * AspectHeight / AspectWidth;
    return {(window_width - width) / 2, (window_height - height) / 2, std::max(width, 0), std::max(height, 0)};
}

void PictureScaler::Configure(int picture_width, int picture_height, Box box, PixelLayout layout) {
    picture_width_ = picture_width;
    picture_height_ = picture_height;
    box_ = box;
    layout_ = layout;
    source_column_ = NearestMap(box.width, picture_width);
    source_row_ = NearestMap(box.height, picture_height);
    first_column_.assign(size_t(picture_width) + 1, box.width);
    for (int x = box.width - 1; x >= 0; --x) first_column_[size_t(source_column_[size_t(x)])] = x;
    for (int column = picture_width - 1; column >= 0; --column)  // a column no box column shows (a shrunk picture)
        first_column_[size_t(column)] = std::min(first_column_[size_t(column)], first_column_[size_t(column) + 1]);
}

void PictureScaler::Draw(std::span<const uint8_t> rgb, const PictureChanges& changed, uint8_t* pixels, int pitch,
                         int* first_window_row, int* end_window_row) const {
    *first_window_row = *end_window_row = box_.y;
    if (box_.width == 0 || box_.height == 0 || !changed.any()) return;
    // The box rows showing the changed picture rows: the map is monotonic.
    auto begin = std::lower_bound(source_row_.begin(), source_row_.end(), changed.first_row());
    auto end = std::upper_bound(begin, source_row_.end(), changed.last_row());
    const int whole = box_.width % picture_width_ == 0 ? box_.width / picture_width_ : 0;
    int drawn_row = -1;
    const uint32_t* drawn = nullptr;
    for (auto it = begin; it != end; ++it) {
        auto* out =
            reinterpret_cast<uint32_t*>(pixels + size_t(box_.y + int(it - source_row_.begin())) * size_t(pitch)) +
            box_.x;
        const uint8_t* row = &rgb[size_t(*it) * size_t(picture_width_) * 3];
        const bool repeat = *it == drawn_row;
        changed.ForEachRun(*it, [&](int first, int last) {
            // The box columns that show picture columns first to last.
            int x0 = first_column_[size_t(first)];
            int x1 = first_column_[size_t(last + 1)];
            if (repeat) {
                std::memcpy(out + x0, drawn + x0, size_t(x1 - x0) * 4);
            } else if (whole != 0) {
                for (int column = first; column <= last; ++column) {
                    uint32_t value = Pack(row + size_t(column) * 3);
                    for (int copy = 0; copy < whole; ++copy) out[column * whole + copy] = value;
                }
            } else {
                for (int x = x0; x < x1; ++x) out[x] = Pack(row + size_t(source_column_[size_t(x)]) * 3);
            }
        });
        drawn_row = *it;
        drawn = out;
    }
    *first_window_row = box_.y + int(begin - source_row_.begin());
    *end_window_row = box_.y + int(end - source_row_.begin());
}

void PictureChanges::Reset(int width, int height) {
    width_ = std::min(width, MaxBlocks * BlockWidth);
    rows_.assign(size_t(std::max(height, 0)), {});
    first_row_ = 1;
    last_row_ = 0;
}

void PictureChanges::MarkAll() {
    Blocks all{};
    for (int block = 0; block * BlockWidth < width_; ++block) Set(all, block);
    for (auto& blocks : rows_) blocks = all;
    first_row_ = 0;
    last_row_ = int(rows_.size()) - 1;
}

void PictureChanges::Mark(std::span<const uint8_t> next, std::span<const uint8_t> shown) {
    const size_t row_bytes = size_t(width_) * 3;
    constexpr size_t BlockBytes = BlockWidth * 3;
    for (size_t y = 0; y < rows_.size(); ++y) {
        const uint8_t* a = &next[y * row_bytes];
        const uint8_t* b = &shown[y * row_bytes];
        if (std::memcmp(a, b, row_bytes) == 0) continue;
        for (size_t at = 0, block = 0; at < row_bytes; at += BlockBytes, ++block)
            if (std::memcmp(a + at, b + at, std::min(BlockBytes, row_bytes - at)) != 0) Set(rows_[y], int(block));
        AddRows(int(y), int(y));
    }
}

void PictureChanges::MarkArea(int x, int y, int width, int height) {
    const int first_column = std::max(x, 0), last_column = std::min(x + width, width_) - 1;
    const int first = std::max(y, 0), last = std::min(y + height, int(rows_.size())) - 1;
    if (first_column > last_column || first > last) return;
    for (int row = first; row <= last; ++row)
        for (int block = first_column / BlockWidth; block <= last_column / BlockWidth; ++block)
            Set(rows_[size_t(row)], block);
    AddRows(first, last);
}

void PictureChanges::AddRows(int first, int last) {
    first_row_ = any() ? std::min(first_row_, first) : first;
    last_row_ = std::max(last_row_, last);
}

void PictureChanges::CopyChanged(std::span<const uint8_t> next, std::span<uint8_t> shown) const {
    const size_t row_bytes = size_t(width_) * 3;
    for (int y = first_row_; y <= last_row_; ++y) {
        ForEachRun(y, [&](int first, int last) {
            size_t at = size_t(y) * row_bytes + size_t(first) * 3;
            std::memcpy(&shown[at], &next[at], size_t(last - first + 1) * 3);
        });
    }
}

}  // namespace front
