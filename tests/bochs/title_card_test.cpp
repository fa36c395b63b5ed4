// The real TITLE.IMG in Bochs: screenshots of its window through the sweep's
// cycles are the host's --shot of a step, and a key typed into the window ends
// the card with "- burp -". Bochs's SB16 plays nothing of the AdLib's FM
// registers, so this judges the pictures and the key, not the music.
#include <gtest/gtest.h>

#include <thread>

#include "tests/bochs/bochs_pc.h"
#include "tests/qemu/host_frames.h"

namespace {

constexpr int WindowWidth = 716;  // of the text's 720: what the window shows
constexpr int Grabs = 30;
constexpr int Looks = 3;
const std::vector<int> StepFrames{1, 5, 9, 13, 17, 21};  // the six stored screens

TEST(BochsTitleCard, WindowShotsAreTheHostsStepsAndAKeyEndsTheCard) {
    std::map<int, Picture> steps = TitleCardFrames(TITLECARD_BIN, StepFrames);
    ASSERT_EQ(steps.size(), StepFrames.size());
    BochsPc pc({TITLE_IMG});
    ASSERT_TRUE(pc.ready()) << pc.log();
    ASSERT_TRUE(pc.WaitForOutput("sectors loaded", std::chrono::seconds(30))) << pc.log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<int> seen(StepFrames.size(), 0);
    int unmatched = 0;
    for (int i = 0; i < Grabs; ++i) {
        // A grab between two of Bochs's drawing steps is taken again at once.
        for (int look = 1; look <= Looks; ++look) {
            Picture shown = pc.Grab(WindowWidth);
            int step = -1;
            for (size_t s = 0; s < StepFrames.size(); ++s)
                if (shown == Crop(steps[StepFrames[s]], 0, 0, WindowWidth, shown.height)) step = int(s);
            if (step >= 0) {
                ++seen[size_t(step)];
                break;
            }
            unmatched += look == Looks;
        }
    }
    EXPECT_EQ(unmatched, 0);
    int steps_seen = int(std::count_if(seen.begin(), seen.end(), [](int n) { return n > 0; }));
    EXPECT_GE(steps_seen, 4) << "of the six steps in " << Grabs << " grabs";
    pc.TypeKey("space");
    EXPECT_TRUE(pc.WaitForOutput("- burp -\r\nexit code 0\r\n", std::chrono::seconds(30))) << pc.log();
}

}  // namespace
