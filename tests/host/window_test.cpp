// Both programs in their SDL window, on a virtual X server of the test's own: the
// window opens, is paced at the display's frame rate, and the run ends as it does
// headless, with the same files. Skipped where no Xvfb is installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "subprocess.h"

extern char** environ;

namespace {

// An Xvfb on the first free display number; it says which on a pipe (-displayfd).
class VirtualDisplay {
public:
    VirtualDisplay() {
        int pipe_fds[2];
        if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::pipe(pipe_fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args{"/usr/bin/Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0",
                                      "1024x768x24"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        bool started = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe_fds[1]);
        std::string number;
        char c;
        while (started && ::read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipe_fds[0]);
        if (!started) pid_ = 0;
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    // Empty when no server could be started.
    const std::string& name() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

struct TimedRun {
    RunResult result;
    double seconds;
};

TimedRun RunInWindow(const VirtualDisplay& display, const std::string& program, const std::vector<std::string>& args) {
    auto start = std::chrono::steady_clock::now();
    // The X and GL libraries keep some allocations to the process's end, which a
    // sanitizer build would report as leaks of the program.
    RunResult result = RunProgram(program, args,
                                  {"DISPLAY=" + display.name(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                   "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    return {result, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

TEST(Window, BothProgramsRunPacedInAWindowAndEndAsHeadless) {
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    // About 70 display frames a second in either mode: a run of N frames lasts at least N / 70.1 s.
    constexpr double FramesPerSecond = 70.1;

    TempFolder folder;
    TimedRun intro = RunInWindow(display, SPHEREINTRO_PATH, {"--frames", "35", "--trace", folder / "t.txt"});
    EXPECT_EQ(intro.result.exit_code, 0) << intro.result.err;
    EXPECT_EQ(intro.result.out, "");  // cut short by the frame limit
    EXPECT_GE(intro.seconds, 35 / FramesPerSecond);
    RunResult headless = RunProgram(SPHEREINTRO_PATH, {"--headless", "--frames", "35", "--trace", folder / "h.txt"});
    EXPECT_EQ(ReadFile(folder / "t.txt"), ReadFile(folder / "h.txt"));

    if (!FileExists(TITLECARD_PATH)) return;
    TimedRun card = RunInWindow(display, TITLECARD_PATH, {"--key-at", "3", "--dump", "44:" + (folder / "exit.bin")});
    EXPECT_EQ(card.result.exit_code, 0) << card.result.err;
    EXPECT_EQ(card.result.out, "- burp -\r\n");
    EXPECT_GE(card.seconds, 44 / FramesPerSecond);
    RunResult card_headless =
        RunProgram(TITLECARD_PATH, {"--headless", "--key-at", "3", "--dump", "44:" + (folder / "exit_h.bin")});
    EXPECT_EQ(ReadFile(folder / "exit.bin"), ReadFile(folder / "exit_h.bin"));
}

}  // namespace
