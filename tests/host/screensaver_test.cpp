// The programs as screensavers on a virtual X server of the test's own: drawn
// into a window the test makes (--window-id, XSCREENSAVER_WINDOW) and into the
// root window (--root), sharp and letterboxed at 4:3 as the window is, following
// its size, silent unless asked, and ended by SIGTERM at once with exit code 0,
// no X error and the window as it was.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/host/x_pictures.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace {

using std::chrono::seconds;

constexpr Colour Black = 0x000000;
constexpr Colour WindowBackground = 0x203040;  // the test window's own, shown again when the program lets it go
constexpr auto PictureWait = seconds(20);      // the intro's picture is up after its 205-frame opening

// The largest 4:3 box in a window, centred.
struct Box {
    int x, y, width, height;
};
Box FourByThree(int width, int height) {
    const int box_width = std::min(width, height * 4 / 3), box_height = box_width * 3 / 4;
    return {(width - box_width) / 2, (height - box_height) / 2, box_width, box_height};
}

// The colours of the intro's picture once its opening is over, most common (the background) first.
std::vector<Colour> IntroColours(const TempFolder& folder) {
    RunResult shot =
        RunProgram(SPHEREINTRO_PATH, {"--headless", "--frames", "1000", "--shot", "1000:" + (folder / "intro.png")});
    EXPECT_EQ(shot.exit_code, 0) << shot.err;
    return PngColours(folder / "intro.png");
}

// The window shows the intro's picture in its 4:3 box: mostly its background,
// with more of its colours (the bars, the dots), and black around the box.
bool ShowsIntro(const ScreenPicture& picture, const std::vector<Colour>& colours) {
    const Box box = FourByThree(picture.width, picture.height);
    const bool sides_black = (box.x == 0 || picture.ShareIn(Black, 0, 0, box.x, picture.height) == 1) &&
                             (box.y == 0 || picture.ShareIn(Black, 0, 0, picture.width, box.y) == 1);
    return sides_black && picture.ShareIn(colours[0], box.x, box.y, box.width, box.height) > 0.4 &&
           picture.ColoursIn(colours, box.x, box.y, box.width, box.height) >= 3;
}

class Screensaver : public testing::Test {
protected:
    void SetUp() override {
        if (display_.name().empty()) GTEST_SKIP() << "no Xvfb to draw on";
        ASSERT_TRUE(x_.ok());
        colours_ = IntroColours(folder_);
        ASSERT_GE(colours_.size(), 3u);
    }
    // The display's environment for a program, with `changes` made to it.
    std::vector<std::string> Environment(const std::vector<std::string>& changes = {}) const {
        std::vector<std::string> env;
        for (const std::string& entry : display_.Environment()) {
            const std::string name = entry.substr(0, entry.find('='));
            if (std::none_of(changes.begin(), changes.end(),
                             [&](const std::string& c) { return c.substr(0, c.find('=')) == name; }))
                env.push_back(entry);
        }
        env.insert(env.end(), changes.begin(), changes.end());
        return env;
    }

    VirtualDisplay display_;
    XConnection x_{display_.name()};
    TempFolder folder_;
    std::vector<Colour> colours_;
};

TEST_F(Screensaver, TheIntroFillsAWindowGivenItAndFollowsItsSize) {
    const unsigned long window = x_.MakeWindow(500, 300, WindowBackground);
    bool shown = false, resized = false;
    // As xscreensaver-settings previews a hack: its --root, and the window named after it.
    RunResult run = RunProgramAlongside(
        SPHEREINTRO_PATH, {"--root", "--window-id", std::to_string(window)}, Environment(), [&](pid_t pid) {
            auto intro = [&](const ScreenPicture& p) { return ShowsIntro(p, colours_); };
            shown = intro(x_.WaitFor(window, intro, PictureWait));
            // Narrower than 4:3: black above and below the picture.
            x_.Resize(window, 300, 500);
            resized = intro(x_.WaitFor(
                window, [&](const ScreenPicture& p) { return p.width == 300 && intro(p); }, seconds(10)));
            kill(pid, SIGTERM);
        });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(resized);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    // Let go as it was: the window's own background again.
    ScreenPicture after = x_.Picture(window);
    EXPECT_EQ(after.ShareIn(WindowBackground, 0, 0, after.width, after.height), 1.0);
}

TEST_F(Screensaver, TheIntroDrawsOnTheRootWindowUntilSigterm) {
    const unsigned long root = x_.Root();
    bool shown = false;
    RunResult run = RunProgramAlongside(SPHEREINTRO_PATH, {"--root"}, Environment(), [&](pid_t pid) {
        shown = ShowsIntro(x_.WaitFor(
                               root, [&](const ScreenPicture& p) { return ShowsIntro(p, colours_); }, PictureWait),
                           colours_);
        kill(pid, SIGTERM);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ScreenPicture after = x_.Picture(root);
    EXPECT_EQ(after.ShareIn(colours_[0], 0, 0, after.width, after.height), 0.0) << "the intro left on the screen";
}

// xscreensaver names its window in the environment; the card runs its sweep
// there without sound (a sound device that cannot open would be reported), and
// with it when asked.
TEST_F(Screensaver, TheCardTakesTheWindowFromTheEnvironmentAndIsSilentUnlessAsked) {
    if (!FileExists(TITLECARD_PATH)) GTEST_SKIP() << "no titlecard in this build";
    RunProgram(TITLECARD_PATH,
               {"--headless", "--no-sound", "--frames", "20", "--shot", "20:" + (folder_ / "card.png")});
    const std::vector<Colour> card = PngColours(folder_ / "card.png");
    ASSERT_GE(card.size(), 3u);
    const unsigned long window = x_.MakeWindow(400, 300, WindowBackground);
    const std::string named = "XSCREENSAVER_WINDOW=0x" + [&] {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%lx", window);
        return std::string(hex);
    }();
    for (bool sound : {false, true}) {
        bool shown = false;
        std::vector<std::string> args;
        if (sound) args.push_back("--sound");
        RunResult run = RunProgramAlongside(
            TITLECARD_PATH, args, Environment({named, "SDL_AUDIODRIVER=no-such-driver"}), [&](pid_t pid) {
                ScreenPicture picture = x_.WaitFor(
                    window, [&](const ScreenPicture& p) { return p.ColoursIn(card, 0, 0, p.width, p.height) >= 3; },
                    PictureWait);
                shown = picture.ColoursIn(card, 0, 0, picture.width, picture.height) >= 3;
                kill(pid, SIGTERM);
            });
        SCOPED_TRACE(sound ? "--sound" : "silent");
        EXPECT_TRUE(shown);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.out, "");  // ended by the signal, not by a key: no "- burp -"
        if (sound)
            EXPECT_NE(run.err.find("plays silently"), std::string::npos) << run.err;
        else
            EXPECT_EQ(run.err, "");
    }
}

TEST_F(Screensaver, AWindowThatIsNotThereIsOneLineAndExitCode2) {
    for (const std::vector<std::string>& env : {std::vector<std::string>{"XSCREENSAVER_WINDOW=0x7fffff0"},
                                                std::vector<std::string>{"XSCREENSAVER_WINDOW=soon"}}) {
        RunResult run = RunProgram(SPHEREINTRO_PATH, {}, Environment(env));
        EXPECT_EQ(run.exit_code, 2) << env[0];
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.err.find("X Error"), std::string::npos) << run.err;
    }
    RunResult run = RunProgram(SPHEREINTRO_PATH, {"--window-id", "12"}, Environment());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find("no such window"), std::string::npos) << run.err;
}

}  // namespace
