// The parts of a recording that need no encoder: pictures fitted to the size a
// loop or a video takes, and the progress line's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "output/picture_fit.h"
#include "output/recording_progress.h"

namespace {

// A picture whose every pixel says where it is: red its column, green its row.
std::vector<uint8_t> Numbered(int width, int height) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rgb.insert(rgb.end(), {uint8_t(x), uint8_t(y), 0});
    return rgb;
}

// Which column and row of the original each pixel of the fitted picture shows.
std::vector<int> Columns(const std::vector<uint8_t>& rgb, int width) {
    std::vector<int> columns;
    for (int x = 0; x < width; ++x) columns.push_back(rgb[size_t(x) * 3]);
    return columns;
}
std::vector<int> Rows(const std::vector<uint8_t>& rgb, int width, int height) {
    std::vector<int> rows;
    for (int y = 0; y < height; ++y) rows.push_back(rgb[(size_t(y) * width) * 3 + 1]);
    return rows;
}

// Text columns at 8/9 of their number (720 in 640) lose the ninth column of every 9-pixel cell; 400 rows
// in 480 (a loop of 640x400 at 4:3) repeat every fifth; 400 in 540 repeat 7 of 20.
TEST(RecordedPicture, ColumnsAndRowsDroppedOrRepeatedAsTheirShareFalls) {
    std::vector<uint8_t> text(size_t(16) * 2 * 3);
    output::FitPicture(Numbered(18, 2), 18, 2, text, 16, 2);
    std::vector<int> expected_columns{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(Columns(text, 16), expected_columns);

    std::vector<uint8_t> rows(size_t(3) * 12 * 3);
    output::FitPicture(Numbered(3, 10), 3, 10, rows, 3, 12);
    EXPECT_EQ(Rows(rows, 3, 12), (std::vector<int>{0, 0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9}));
    std::vector<uint8_t> card_rows(size_t(1) * 27 * 3);
    output::FitPicture(Numbered(1, 20), 1, 20, card_rows, 1, 27);
    const std::vector<int> shown = Rows(card_rows, 1, 27);
    for (int row = 0; row < 20; ++row) {
        const auto times = std::count(shown.begin(), shown.end(), row);
        EXPECT_TRUE(times == 1 || times == 2) << row;
    }

    std::vector<uint8_t> same(size_t(5) * 4 * 3);
    output::FitPicture(Numbered(5, 4), 5, 4, same, 5, 4);
    EXPECT_EQ(same, Numbered(5, 4));
}

TEST(RecordingProgress, TheBarThePercentageTheSpeedAndTheTimeLeft) {
    EXPECT_EQ(output::ProgressText("intro.mp4", 1143, 4573, 5.0, 70.0),
              "recording intro.mp4 [####................]  24%  1143/4573 frames  3.3x real time  0:15 left");
    EXPECT_EQ(output::ProgressText("intro.mp4", 0, 4573, 0.0, 70.0),
              "recording intro.mp4 [....................]   0%  0/4573 frames  0.0x real time  -:-- left");
    // Without the run's length: the frames and the speed alone.
    EXPECT_EQ(output::ProgressText("card.mkv", 700, 0, 2.0, 70.0), "recording card.mkv  700 frames  5.0x real time");
}

}  // namespace
