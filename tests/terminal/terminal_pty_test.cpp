// titlecard on a pseudo-terminal: the card comes up on the alternate screen with the
// keys raw, and every way out gives the terminal back as it was: a key (and then
// "- burp -" on the normal screen), the signals that end a process, a crash.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <string>

#include "tests/support/temp_folder.h"
#include "tests/terminal/pty_program.h"

namespace {

// What the terminal is told when it is taken over and when it is given back.
const std::string AlternateScreen = "\x1b[?1049h";
const std::string NormalScreen = "\x1b[?1049l";
const std::string ShowCursor = "\x1b[?25h";
// Row 5 of the card, drawn in one colour: it is on the screen once the card is.
const std::string CardText = "Lamplight";

// No display, as on a console or over ssh; no sound device is needed.
const std::vector<std::string> Environment{"DISPLAY", "WAYLAND_DISPLAY", "TERM=xterm", "ASAN_OPTIONS=color=never"};

PtyProgram StartCard(std::vector<std::string> args, int rows = 25, int columns = 80) {
    args.push_back("--no-sound");
    return PtyProgram(TITLECARD_BIN, args, rows, columns, Environment);
}

bool LineMode(const termios& modes) { return (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO); }

// After the last "normal screen" nothing more is drawn: no escape sequence follows.
std::string AfterRestore(const std::string& output) {
    size_t at = output.rfind(NormalScreen);
    if (at == std::string::npos) return "(never restored)";
    return output.substr(at + NormalScreen.size());
}

TEST(TerminalPty, AKeyEndsTheCardAndBurpIsOnTheNormalScreen) {
    PtyProgram card = StartCard({});  // no display and a terminal: the card is drawn there
    ASSERT_TRUE(card.started());
    ASSERT_TRUE(card.WaitFor(CardText)) << card.output();
    EXPECT_NE(card.output().find(AlternateScreen), std::string::npos);
    EXPECT_FALSE(LineMode(card.Modes()));
    card.Type(" ");
    int status = card.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(card.output().find(ShowCursor), std::string::npos);
    // DOS ends the line with CR LF; the terminal's output processing puts a CR before the LF.
    EXPECT_EQ(AfterRestore(card.output()), "- burp -\r\n");
    EXPECT_TRUE(LineMode(card.Modes()));
}

// A message of the run (here: a picture whose frame never came) is held while the card
// is up and shown on the normal screen, before what DOS printed.
TEST(TerminalPty, MessagesDuringTheCardAppearAfterIt) {
    TempFolder folder;
    PtyProgram card = StartCard({"--terminal", "--shot", "50000:" + (folder / "late.png")});
    ASSERT_TRUE(card.WaitFor(CardText)) << card.output();
    card.Type(" ");
    card.Wait();
    std::string after = AfterRestore(card.output());
    EXPECT_NE(after.find("late.png"), std::string::npos) << after;
    EXPECT_LT(after.find("late.png"), after.find("- burp -")) << after;
    size_t restore = card.output().rfind(NormalScreen);
    EXPECT_EQ(card.output().substr(0, restore).find("late.png"), std::string::npos);
}

TEST(TerminalPty, EverySignalThatEndsTheProgramGivesTheTerminalBack) {
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT}) {
        PtyProgram card = StartCard({"--terminal"});
        ASSERT_TRUE(card.WaitFor(CardText)) << signal_number << ": " << card.output();
        card.Signal(signal_number);
        int status = card.Wait();
        std::string what = "signal " + std::to_string(signal_number);
        // The program's own ending (exit 128 + the signal) or the signal's default.
        bool ended_by_it = (WIFSIGNALED(status) && WTERMSIG(status) == signal_number) ||
                           (WIFEXITED(status) && WEXITSTATUS(status) != 0);
        EXPECT_TRUE(ended_by_it) << what << " status " << status;
        std::string after = AfterRestore(card.output());
        EXPECT_EQ(after.find('\x1b'), std::string::npos) << what << ": " << after;
        EXPECT_EQ(after.find(CardText), std::string::npos) << what;
        EXPECT_TRUE(LineMode(card.Modes())) << what;
    }
}

TEST(TerminalPty, ATooSmallTerminalSaysSoAndTheCardComesWhenItGrows) {
    PtyProgram card = StartCard({"--terminal"}, 20, 70);
    ASSERT_TRUE(card.WaitFor("this one is 70x20")) << card.output();
    EXPECT_EQ(card.output().find(CardText), std::string::npos);
    card.Resize(25, 80);
    EXPECT_TRUE(card.WaitFor(CardText)) << card.output();
    card.Signal(SIGTERM);
    card.Wait();
    EXPECT_TRUE(LineMode(card.Modes()));
}

TEST(TerminalPty, TerminalModeNeedsATerminal) {
    // Standard output a pipe: --terminal has nowhere to draw.
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipe_fds[1], STDOUT_FILENO);
        ::dup2(pipe_fds[1], STDERR_FILENO);
        ::execl(TITLECARD_BIN, TITLECARD_BIN, "--terminal", "--no-sound", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe_fds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(text.find("standard output is not a terminal"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

}  // namespace
