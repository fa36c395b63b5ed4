// The intro as XScreenSaver runs it: configured as the one hack of a user's
// ~/.xscreensaver, activated by xscreensaver-command, it fills the screen; when
// the screensaver is deactivated, xscreensaver's SIGTERM ends it with exit code
// 0 and no X error. XScreenSaver launches no hacks for root, so as root the
// screensaver runs as nobody. On an X server of the test's own, every program
// time-limited and stopped by its process id.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/x_pictures.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace {

using std::chrono::seconds;

constexpr const char* Xscreensaver = "/usr/bin/xscreensaver";
constexpr const char* Command = "/usr/bin/xscreensaver-command";
constexpr const char* Setpriv = "/usr/bin/setpriv";
constexpr const char* Timeout = "/usr/bin/timeout";

// A command line run as the screensaver's user: this one, or nobody for root.
std::vector<std::string> AsUser(const std::string& home, const std::string& display, std::vector<std::string> words) {
    std::vector<std::string> line;
    if (geteuid() == 0) line = {Setpriv, "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    // The X libraries keep some allocations to the end, which a sanitizer build would report as the hack's leaks.
    line.insert(line.end(), {"/usr/bin/env", "HOME=" + home, "DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                             "ASAN_OPTIONS=detect_leaks=0"});
    line.insert(line.end(), words.begin(), words.end());
    return line;
}

RunResult RunLine(const std::vector<std::string>& line) {
    return RunProgram(line[0], std::vector<std::string>(line.begin() + 1, line.end()));
}

// xscreensaver-command, given ten seconds.
RunResult SaverCommand(const std::string& home, const std::string& display, const std::string& what) {
    return RunLine(AsUser(home, display, {Timeout, "10", Command, what}));
}

bool WaitUntil(const std::function<bool()>& done, seconds wait) {
    const auto give_up = std::chrono::steady_clock::now() + wait;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

TEST(Xscreensaver, RunsTheIntroAsItsHackAndEndsItWithSigterm) {
    if (::access(Xscreensaver, X_OK) != 0 || ::access(Command, X_OK) != 0) GTEST_SKIP() << "no xscreensaver";
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb to draw on";
    TempFolder folder;
    RunResult shot =
        RunProgram(SPHEREINTRO_PATH, {"--headless", "--frames", "1000", "--shot", "1000:" + (folder / "intro.png")});
    ASSERT_EQ(shot.exit_code, 0) << shot.err;
    const std::vector<Colour> colours = PngColours(folder / "intro.png");
    ASSERT_GE(colours.size(), 3u);

    // The hack: the intro, its exit code and its errors kept where the test finds
    // them. The shell ignores the SIGTERM xscreensaver sends the hack's process
    // group, to write down how the intro ended.
    const std::string home = folder / "home", status = home + "/hack.status", errors = home + "/hack.err";
    ::mkdir(home.c_str(), 0755);
    std::ofstream(home + "/hack.sh") << "#!/bin/sh\n"
                                     << "'" << SPHEREINTRO_PATH << "' --root 2>'" << errors << "' & intro=$!\n"
                                     << "trap '' TERM\n"
                                     << "wait $intro; echo $? >'" << status << "'\n";
    ::chmod((home + "/hack.sh").c_str(), 0755);
    std::ofstream(home + "/.xscreensaver") << "mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\n"
                                           << "fade: False\nunfade: False\nsplash: False\ndpmsEnabled: False\n"
                                           << "programs: \"Sphere intro\" " << home << "/hack.sh \\n\n";
    if (geteuid() == 0) {
        ::chmod(folder.path().c_str(), 0755);
        ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
        if (RunLine(AsUser(home, display.name(), {"/usr/bin/test", "-x", SPHEREINTRO_PATH})).exit_code != 0)
            GTEST_SKIP() << "nobody may not run " << SPHEREINTRO_PATH;
    }

    XConnection x(display.name());
    ASSERT_TRUE(x.ok());
    std::vector<std::string> daemon = AsUser(home, display.name(), {Xscreensaver, "--no-splash"});
    bool shown = false, ended = false;
    RunResult saver =
        RunProgramAlongside(daemon[0], std::vector<std::string>(daemon.begin() + 1, daemon.end()), {}, [&](pid_t pid) {
            const bool up =
                WaitUntil([&] { return SaverCommand(home, display.name(), "--version").exit_code == 0; }, seconds(20));
            if (up && SaverCommand(home, display.name(), "--activate").exit_code == 0) {
                // The intro's picture: mostly its background, with its bars and dots.
                auto intro = [&](const ScreenPicture& p) {
                    return p.ShareIn(colours[0], 0, 0, p.width, p.height) > 0.4 &&
                           p.ColoursIn(colours, 0, 0, p.width, p.height) >= 3;
                };
                shown = intro(x.WaitFor(x.Root(), intro, seconds(20)));
                SaverCommand(home, display.name(), "--deactivate");
                ended = WaitUntil([&] { return !ReadFile(status).empty(); }, seconds(10));
            }
            if (SaverCommand(home, display.name(), "--exit").exit_code != 0) ::kill(pid, SIGTERM);
        });
    EXPECT_TRUE(shown) << "the screen did not show the intro; xscreensaver said:\n" << saver.err;
    ASSERT_TRUE(ended) << "the intro did not end when the screensaver was deactivated";
    EXPECT_EQ(ReadFile(status), "0\n");
    EXPECT_EQ(ReadFile(errors), "");
    EXPECT_EQ(saver.err.find("X Error"), std::string::npos) << saver.err;
}

}  // namespace
