// titlecard --terminal as a user sees it in a terminal: run in a tmux server of the
// test's own (its own socket, killed at the end by that server's kill-server), read
// back with capture-pane, typed at with send-keys. The shell in the pane prints the
// exit status and the terminal's settings after the card, as a user's prompt would
// come back; `timeout` bounds every run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr const char* Tmux = "/usr/bin/tmux";

class TmuxServer {
public:
    // A server with one 80x25 pane running `command` under sh.
    explicit TmuxServer(const std::string& command) : socket_(folder_ / "tmux.socket") {
        started_ = Run({"-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", command}).exit_code == 0;
    }
    ~TmuxServer() { Run({"kill-server"}); }

    bool started() const { return started_; }

    std::string Pane() { return Run({"capture-pane", "-p"}).out; }
    std::string Flags() { return Run({"display-message", "-p", "#{alternate_on} #{cursor_flag}"}).out; }
    void Keys(const std::string& keys) { Run({"send-keys", keys}); }

    // Reads the pane until it shows `text`, for up to twenty seconds.
    bool WaitFor(const std::string& text) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Pane().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

private:
    RunResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"-u", "-S", socket_});
        return RunProgram(Tmux, args);
    }

    TempFolder folder_;
    std::string socket_;
    bool started_ = false;
};

// The card, then what the shell prints after it: the exit status, the two settings
// of the terminal that raw keys turn off ("icanon", "echo"; "-icanon" while off), "done".
std::string CardThenStatus() {
    return std::string("sh -c 'trap : INT; timeout --foreground 60 ") + TITLECARD_BIN +
           " --terminal --no-sound; echo status $?; stty -a | tr \" ;\" \"\\n\\n\" |"
           " grep -x -E -e \"-?icanon\" -e \"-?echo\"; echo done; sleep 60'";
}

void ExpectLineMode(const std::string& pane) {
    EXPECT_NE(pane.find("\nicanon\n"), std::string::npos) << pane;
    EXPECT_NE(pane.find("\necho\n"), std::string::npos) << pane;
}

TEST(TerminalTmux, TheCardAKeyAndBurp) {
    if (::access(Tmux, X_OK) != 0) GTEST_SKIP() << "tmux is not installed";
    TmuxServer tmux(CardThenStatus());
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.WaitFor("Lamplight")) << tmux.Pane();
    std::string pane = tmux.Pane();
    EXPECT_NE(pane.find("Another Download From"), std::string::npos) << pane;
    EXPECT_NE(pane.find("·──══╡ The Foghorn BBS   ╞══──·"), std::string::npos) << pane;
    EXPECT_NE(pane.find("·──══╡ Coded by: Gearbox ╞══──·"), std::string::npos) << pane;
    EXPECT_EQ(tmux.Flags(), "1 0\n");  // the alternate screen, no cursor
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("done")) << tmux.Pane();
    pane = tmux.Pane();
    EXPECT_EQ(pane.rfind("- burp -\nstatus 0\n", 0), 0u) << pane;
    EXPECT_EQ(pane.find("Foghorn"), std::string::npos) << pane;
    ExpectLineMode(pane);
    EXPECT_EQ(tmux.Flags(), "0 1\n");
}

TEST(TerminalTmux, CtrlCRestoresTheTerminal) {
    if (::access(Tmux, X_OK) != 0) GTEST_SKIP() << "tmux is not installed";
    TmuxServer tmux(CardThenStatus());
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.WaitFor("Lamplight")) << tmux.Pane();
    tmux.Keys("C-c");
    ASSERT_TRUE(tmux.WaitFor("done")) << tmux.Pane();
    std::string pane = tmux.Pane();
    EXPECT_EQ(pane.rfind("status 1", 0), 0u) << pane;  // 128 + the signal, whatever the policy's number
    EXPECT_EQ(pane.find("Foghorn"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("burp"), std::string::npos) << pane;
    ExpectLineMode(pane);
    EXPECT_EQ(tmux.Flags(), "0 1\n");
}

// A headless recording on a terminal: a progress line on stderr that fits the
// terminal's width, drawn in place, and gone before the card's line is printed.
TEST(TerminalTmux, ARecordingsProgressLineGoesBeforeTheCardsLine) {
    if (::access(Tmux, X_OK) != 0) GTEST_SKIP() << "tmux is not installed";
    if (::access("/usr/bin/ffmpeg", X_OK) != 0) GTEST_SKIP() << "ffmpeg is not installed";
    TempFolder folder;
    TmuxServer tmux(std::string("sh -c 'timeout --foreground 120 ") + TITLECARD_BIN + " --headless --key-at 300 --frames 600 " +
                    "--record " + (folder / "card.mp4") + "; echo status $?; echo done; sleep 60'");
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.WaitFor("frames")) << tmux.Pane();
    std::string pane = tmux.Pane();
    const size_t line = pane.find("titlecard: recording card.mp4 [");
    ASSERT_NE(line, std::string::npos) << pane;
    EXPECT_LT(pane.find('\n', line) - line, 80u) << pane;
    EXPECT_NE(pane.find("% ", line), std::string::npos) << pane;
    ASSERT_TRUE(tmux.WaitFor("done")) << tmux.Pane();
    pane = tmux.Pane();
    EXPECT_EQ(pane.rfind("- burp -\nstatus 0\ndone\n", 0), 0u) << pane;
}

}  // namespace
