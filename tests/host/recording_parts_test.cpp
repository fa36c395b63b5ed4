// The parts of a recording that need no encoder: pictures fitted to the size a
// loop or a video takes and the aspect each is shown at, and the progress line's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "output/picture_fit.h"
#include "output/recording_format.h"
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

// What each kind is fed and how it is shown at 4:3: a video keeps the picture's
// pixels and stores the sample aspect ratio (640x400 as 5:6, 720x400 as 20:27); a
// loop's format stores none, so its rows are repeated to 4:3.
TEST(RecordedPicture, EachKindIsShownAtFourByThree) {
    struct Case {
        const char* name;
        bool lossless;
        int width, height;
        int fed_width, fed_height;
        const char* aspect;  // the sample aspect ratio stored, "" for none
    };
    for (const Case& c : {
             Case{"a.mp4", false, 640, 400, 640, 400, "setsar=5/6"},
             Case{"a.mp4", false, 720, 400, 720, 400, "setsar=20/27"},
             Case{"a.mp4", true, 640, 400, 640, 400, "setsar=5/6"},
             Case{"a.mkv", false, 720, 400, 720, 400, "setsar=20/27"},
             Case{"a.webp", false, 640, 400, 640, 480, ""},
             Case{"a.APNG", false, 720, 400, 720, 540, ""},
             Case{"a.gif", false, 640, 400, 640, 480, ""},
         }) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.width));
        base::Result<output::RecordingFormat> format = output::ChooseRecordingFormat(c.name, c.lossless);
        ASSERT_TRUE(format);
        const output::PictureSize fed = output::FedPictureSize(*format, c.width, c.height);
        EXPECT_EQ(fed.width, c.fed_width);
        EXPECT_EQ(fed.height, c.fed_height);
        const std::vector<std::string> command =
            output::EncoderCommand(*format, {fed, hw::model::GraphicsFrame, 0, 0}, 3, "file:out");
        const auto filter = std::find(command.begin(), command.end(), "-vf");
        const std::string filters = filter != command.end() ? *(filter + 1) : "";
        EXPECT_NE(filters.find(c.aspect), std::string::npos) << filters;
        // The shareable kind's 2x2 blocks keep the shape; a loop's rows make it 4:3.
        EXPECT_EQ(filters.find("scale=iw*2:ih*2:flags=neighbor") != std::string::npos,
                  format->kind == output::RecordingKind::Shareable);
        if (*c.aspect == 0) {
            EXPECT_EQ(filters.find("setsar"), std::string::npos) << filters;
            EXPECT_EQ(fed.width * 3, fed.height * 4);
        }
    }
}

TEST(RecordingProgress, TheBarThePercentageTheSpeedAndTheTimeLeft) {
    struct Case {
        const char* name;
        uint64_t frames, total;
        double seconds;
        const char* text;
    };
    for (const Case& c : {
             Case{"intro.mp4", 1143, 4573, 5.0,
                  "recording intro.mp4 [####................]  24%  1143/4573 frames  3.3x real time  0:15 left"},
             Case{"intro.mp4", 0, 4573, 0.0,
                  "recording intro.mp4 [....................]   0%  0/4573 frames  0.0x real time  -:-- left"},
             Case{"intro.mp4", 4573, 4573, 20.0,
                  "recording intro.mp4 [####################] 100%  4573/4573 frames  3.3x real time  0:00 left"},
             // The ending held past the count the run gave: full, not past it.
             Case{"a.gif", 5000, 4573, 20.0,
                  "recording a.gif [####################] 100%  4573/4573 frames  3.6x real time  0:00 left"},
             // Slower than real time, an hour's recording: minutes past 59.
             Case{"long.mkv", 700, 252000, 20.0,
                  "recording long.mkv [....................]   0%  700/252000 frames  0.5x real time  119:40 left"},
             // Without the run's length: the frames and the speed alone.
             Case{"card.mkv", 700, 0, 2.0, "recording card.mkv  700 frames  5.0x real time"},
         })
        EXPECT_EQ(output::ProgressText(c.name, c.frames, c.total, c.seconds, 70.0), c.text);
}

}  // namespace
