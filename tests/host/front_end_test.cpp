// The window's arithmetic and naming, without a window: where the picture goes and which window pixels show it, which
// keys the window keeps, and the screenshots' names.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "front/host_keys.h"
#include "front/picture_scaler.h"
#include "front/sdl/sdl_keys.h"
#include "output/screenshot_file.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace front {
namespace {

TEST(PictureFit, FillsTheLargest43BoxCentredPreferringWholeColumns) {
    struct Case {
        int window_w, window_h, picture_w;
        Box box;
    };
    const Case cases[] = {
        {1280, 960, 640, {0, 0, 1280, 960}},  // 2 window columns a pixel
        {640, 480, 640, {0, 0, 640, 480}},
        {1920, 1080, 640, {320, 60, 1280, 960}},  // 1440 would need 2.25 columns: 1280 keeps 8/9 of it
        {1920, 1080, 720, {240, 0, 1440, 1080}},  // the text screen: 2 columns a pixel fill the height
        {1366, 768, 640, {171, 0, 1024, 768}},    // 640 would lose too much: nearest-neighbour at 1.6
        {1000, 1000, 640, {0, 125, 1000, 750}},   // 640 whole columns would lose a third
        {800, 300, 720, {200, 0, 400, 300}},      // smaller than the picture: shrunk, still 4:3
        {2000, 960, 640, {360, 0, 1280, 960}},    // wide window: pillarbox
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitPicture(c.window_w, c.window_h, c.picture_w, 400), c.box)
            << c.window_w << "x" << c.window_h << " for " << c.picture_w;
    }
}

// A 4x2 picture scaled to 8x6: every window pixel takes its nearest picture pixel,
// and only the changed blocks are drawn.
TEST(PictureScaling, NearestNeighbourIntoTheBoxAndOnlyWhatChanged) {
    constexpr int W = 4, H = 2;
    std::vector<uint8_t> rgb(W * H * 3);
    for (int i = 0; i < W * H; ++i) rgb[size_t(i) * 3] = uint8_t(10 + i);  // red = 10 + pixel number
    PictureScaler scaler;
    scaler.Configure(W, H, {1, 1, 8, 6}, PixelLayout{16, 8, 0});
    std::vector<uint32_t> window(10 * 8, 0xDEAD);
    PictureChanges changes;
    changes.Reset(W, H);
    changes.MarkAll();
    int first = 0, end = 0;
    scaler.Draw(rgb, changes, reinterpret_cast<uint8_t*>(window.data()), 10 * 4, &first, &end);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(end, 7);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(window[size_t(y + 1) * 10 + size_t(x + 1)], uint32_t(10 + (y / 3) * W + x / 2) << 16)
                << x << "," << y;
    EXPECT_EQ(window[0], 0xDEADu);  // outside the box: untouched

    std::vector<uint8_t> next = rgb;
    next[size_t(1 * W + 3) * 3] = 99;  // one pixel of row 1 changes
    changes.Reset(W, H);
    changes.Mark(next, rgb);
    EXPECT_EQ(changes.first_row(), 1);
    EXPECT_EQ(changes.last_row(), 1);
    changes.CopyChanged(next, rgb);
    EXPECT_EQ(rgb, next);
    std::fill(window.begin(), window.end(), 0);
    scaler.Draw(rgb, changes, reinterpret_cast<uint8_t*>(window.data()), 10 * 4, &first, &end);
    EXPECT_EQ(first, 4);  // window rows 4 to 6 show picture row 1
    EXPECT_EQ(end, 7);
    EXPECT_EQ(window[4 * 10 + 7], 99u << 16);
    EXPECT_EQ(window[1 * 10 + 7], 0u);  // row 0 was not drawn again
}

// The window's keys as the PC reports them, and which of them the live show keeps.
TEST(HostKeys, TheLiveShowKeepsItsOwnKeysAndPassesTheRest) {
    struct Case {
        SDL_Scancode key;
        int mods;
        HostKey host_key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_RETURN, KMOD_LALT, HostKey::Fullscreen}, {SDL_SCANCODE_KP_ENTER, KMOD_RALT, HostKey::Fullscreen},
        {SDL_SCANCODE_F11, KMOD_NONE, HostKey::Fullscreen},    {SDL_SCANCODE_F5, KMOD_LCTRL, HostKey::Screenshot},
        {SDL_SCANCODE_F12, KMOD_NONE, HostKey::Screenshot},    {SDL_SCANCODE_PAUSE, KMOD_NONE, HostKey::Pause},
        {SDL_SCANCODE_RETURN, KMOD_NONE, HostKey::None},  // Enter alone is the program's
        {SDL_SCANCODE_F5, KMOD_NONE, HostKey::None},           {SDL_SCANCODE_ESCAPE, KMOD_NONE, HostKey::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostKeyOf(ToPcKey(c.key, SDL_Keymod(c.mods), true, false)), c.host_key) << SDL_GetScancodeName(c.key);
    EXPECT_EQ(HostKeyOf(ToPcKey(SDL_SCANCODE_F12, KMOD_NONE, false, false)), HostKey::None) << "a release is none";
    for (SDL_Scancode modifier : {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LALT, SDL_SCANCODE_LGUI,
                                  SDL_SCANCODE_RCTRL, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_RALT, SDL_SCANCODE_RGUI})
        EXPECT_TRUE(IsModifierKey(ToPcKey(modifier, KMOD_NONE, true, false))) << SDL_GetScancodeName(modifier);
    for (SDL_Scancode key : {SDL_SCANCODE_SPACE, SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_PRINTSCREEN})
        EXPECT_FALSE(IsModifierKey(ToPcKey(key, KMOD_NONE, true, false))) << SDL_GetScancodeName(key);
}

TEST(Screenshots, TakeTheFirstFreeNumberAndNeverReplaceAFile) {
    TempFolder folder;
    std::ofstream(folder / "sphereintro-0001.png") << "not ours";
    std::ofstream(folder / "sphereintro-0003.png") << "not ours either";
    EXPECT_EQ(*output::ClaimScreenshotName(folder.path(), "sphereintro"), folder / "sphereintro-0002.png");
    EXPECT_EQ(*output::ClaimScreenshotName(folder.path(), "sphereintro"), folder / "sphereintro-0004.png");
    EXPECT_EQ(*output::ClaimScreenshotName(folder.path(), "titlecard"), folder / "titlecard-0001.png");
    EXPECT_EQ(ReadFile(folder / "sphereintro-0001.png"), "not ours");

    std::vector<uint8_t> rgb(2 * 2 * 3, 0x80);
    base::Result<std::string> saved = output::SaveScreenshot(folder.path(), "titlecard", 2, 2, rgb);
    ASSERT_TRUE(saved) << saved.problem();
    EXPECT_EQ(*saved, folder / "titlecard-0002.png");
    EXPECT_EQ(ReadFile(*saved).substr(1, 3), "PNG");

    base::Result<std::string> missing = output::ClaimScreenshotName(folder / "missing", "x");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.problem().find("missing"), std::string::npos) << missing.problem();
}

}  // namespace
}  // namespace front
