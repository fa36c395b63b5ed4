// The window copies into its picture only what changed: where the source says it
// drew, when the picture is the next version of the one shown, and else wherever
// the two differ. Either way the window ends up with the source's picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <vector>

#include "front/sdl/sdl_window.h"
#include "tests/support/virtual_display.h"

namespace front {
namespace {

constexpr int Width = 720, Height = 400;

// A picture that changes as the test says, saying where it drew (or not).
class ChangingPicture : public FrameSource {
public:
    std::vector<uint8_t> rgb = std::vector<uint8_t>(size_t(Width) * Height * 3, 0);
    uint64_t version = 1;
    std::vector<PictureArea> drawn;  // none: it does not say

    void Paint(const PictureArea& area, uint8_t red) {
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x) rgb[(size_t(y) * Width + size_t(x)) * 3] = red;
    }
    Picture Rgb() override { return {Width, Height, rgb, this, version, drawn}; }
};

TEST(WindowPicture, EndsWithTheSourcesPictureWhetherItSaysWhereItDrewOrNot) {
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    ::setenv("DISPLAY", display.name().c_str(), 1);
    auto opened = SdlWindow::Open({"window picture test", Width, Height, false, 1, {}});
    ASSERT_TRUE(opened) << opened.problem();
    SdlWindow& window = **opened;
    ChangingPicture source;
    auto shows_source = [&] {
        const Picture shown = window.OnScreen();
        return std::equal(shown.rgb.begin(), shown.rgb.end(), source.rgb.begin(), source.rgb.end());
    };
    source.Paint({0, 0, Width, Height}, 10);
    window.Draw(source);
    window.Show();
    EXPECT_TRUE(shows_source()) << "the first picture";

    // The next version, drawn in two cells of the text screen's size: only they are compared.
    const PictureArea cells[] = {{9, 16, 9, 16}, {711, 384, 9, 16}};
    for (const PictureArea& cell : cells) source.Paint(cell, 200);
    source.drawn.assign(std::begin(cells), std::end(cells));
    source.version = 2;
    window.Draw(source);
    window.Show();
    EXPECT_TRUE(shows_source()) << "where the source drew";

    // A version skipped (another viewer took it): what the source says it drew
    // last is not all that changed since the picture shown, so all is compared.
    source.Paint({100, 100, 50, 50}, 50);
    source.version = 3;
    source.Paint({300, 200, 9, 16}, 60);
    source.drawn = {{300, 200, 9, 16}};
    source.version = 4;
    window.Draw(source);
    window.Show();
    EXPECT_TRUE(shows_source()) << "a version skipped";

    // A source that does not say.
    source.Paint({0, 399, Width, 1}, 70);
    source.drawn.clear();
    source.version = 5;
    window.Draw(source);
    window.Show();
    EXPECT_TRUE(shows_source()) << "where nothing is said";
    window.End(true);
}

}  // namespace
}  // namespace front
