// The picture of the modelled display on a window of any size: a VGA monitor shows
// 640x400 graphics and 720x400 text alike on its 4:3 tube, so the picture fills the
// largest 4:3 box the window holds, centred, with black around it. Pixels are
// scaled nearest-neighbour so the one-pixel dots and the text stay sharp; where a
// box a little smaller makes every column exactly N window pixels wide, that box
// is taken (400 lines cannot fill a 4:3 box of N columns in whole rows unless N is
// a multiple of 5, so rows are repeated 2 or 3 times as their share falls).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace front {

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
};

// The box a `picture_width` x `picture_height` picture takes in a window of
// `window_width` x `window_height` pixels, as described above.
Box FitPicture(int window_width, int window_height, int picture_width, int picture_height);

// Where the 32-bit window pixels take their colours: the bit positions of red,
// green and blue in a pixel (an SDL surface's Rshift, Gshift and Bshift).
struct PixelLayout {
    int red_shift = 16, green_shift = 8, blue_shift = 0;
};

// The pixels of each picture row that changed since the picture on screen, in
// blocks of 8 columns (a VGA plane byte's worth), so that a few dots moving on
// either side of a row cost a few blocks, not the row between them.
class PictureChanges {
public:
    static constexpr int BlockWidth = 8;
    static constexpr int MaxBlocks = 128;  // pictures up to 1024 pixels wide

    void Reset(int width, int height);  // nothing changed
    void MarkAll();
    // Adds the blocks where `next` differs from `shown` (RGB pictures of the reset size).
    void Mark(std::span<const uint8_t> next, std::span<const uint8_t> shown);
    // Adds the blocks that pixels x to x + width - 1 of rows y to y + height - 1 touch.
    void MarkArea(int x, int y, int width, int height);
    // Copies the changed pixels of `next` into `shown`.
    void CopyChanged(std::span<const uint8_t> next, std::span<uint8_t> shown) const;

    bool any() const { return first_row_ <= last_row_; }
    int first_row() const { return first_row_; }
    int last_row() const { return last_row_; }
    // Calls run(first_column, last_column) for each run of changed blocks of row `y`.
    template <typename Run>
    void ForEachRun(int y, Run run) const {
        const Blocks& blocks = rows_[size_t(y)];
        int block = NextBlock(blocks, 0);
        while (block < MaxBlocks) {
            int end = block;
            while (end + 1 < MaxBlocks && Test(blocks, end + 1)) ++end;
            run(block * BlockWidth, std::min(width_, (end + 1) * BlockWidth) - 1);
            block = NextBlock(blocks, end + 1);
        }
    }

private:
    void AddRows(int first, int last);  // rows first to last have changed blocks
    static constexpr int WordBits = 64;
    using Blocks = std::array<uint64_t, MaxBlocks / WordBits>;
    static bool Test(const Blocks& blocks, int block) {
        return (blocks[size_t(block / WordBits)] >> (block % WordBits)) & 1;
    }
    static void Set(Blocks& blocks, int block) {
        blocks[size_t(block / WordBits)] |= uint64_t(1) << (block % WordBits);
    }
    // The first changed block from `from` on; MaxBlocks if none.
    static int NextBlock(const Blocks& blocks, int from) {
        for (int word = from / WordBits; word < int(blocks.size()); ++word) {
            uint64_t bits = blocks[size_t(word)];
            if (word == from / WordBits) bits &= ~uint64_t(0) << (from % WordBits);
            if (bits != 0) return word * WordBits + std::countr_zero(bits);
        }
        return MaxBlocks;
    }

    int width_ = 0;
    std::vector<Blocks> rows_;
    int first_row_ = 1, last_row_ = 0;
};

class PictureScaler {
public:
    // Scales `picture_width` x `picture_height` RGB pictures to `box` on a window of
    // 32-bit pixels laid out as `layout`.
    void Configure(int picture_width, int picture_height, Box box, PixelLayout layout);

    // Draws the `changed` pixels of the picture into `pixels` (the window's pixels,
    // `pitch` bytes a row), and gives the window rows they cover as
    // [*first_window_row, *end_window_row).
    void Draw(std::span<const uint8_t> rgb, const PictureChanges& changed, uint8_t* pixels, int pitch,
              int* first_window_row, int* end_window_row) const;

    const Box& box() const { return box_; }

private:
    uint32_t Pack(const uint8_t* rgb) const {
        return uint32_t(rgb[0]) << layout_.red_shift | uint32_t(rgb[1]) << layout_.green_shift |
               uint32_t(rgb[2]) << layout_.blue_shift;
    }

    int picture_width_ = 0;
    int picture_height_ = 0;
    Box box_;
    PixelLayout layout_;
    std::vector<int> source_column_;  // for each column of the box, the picture's column
    std::vector<int> source_row_;     // for each row of the box, the picture's row
    std::vector<int> first_column_;   // for each picture column (and one past), the first box column showing it
};

}  // namespace front
