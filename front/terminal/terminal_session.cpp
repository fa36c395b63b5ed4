#include "front/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace front::terminal_session {

namespace {

// The alternate screen (xterm's 1049 saves the cursor and clears it), the cursor
// hidden, autowrap off so a cell in the last column never scrolls the screen.
constexpr char EnterScreenSequence[] = "\x1b[?1049h\x1b[?25l\x1b[?7l";
// CAN first: it ends any escape sequence a signal cut short, so the rest is understood.
// The card's screen is cleared and the cursor put home before the normal screen comes
// back: a terminal without an alternate screen (the Linux console) is then left as DOS
// leaves the screen, with what follows printed at its top.
constexpr char RestoreScreenSequence[] = "\x18\x1b[0m\x1b[2J\x1b[H\x1b[?7h\x1b[?25h\x1b[?1049l";
// A line kept up to date on the normal screen hides the cursor meanwhile.
constexpr char HideCursorSequence[] = "\x1b[?25l";
constexpr char ShowCursorSequence[] = "\x18\x1b[?25h";

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

int output_fd = -1;
int input_fd = -1;
const char* restore_sequence = "";
bool input_is_terminal = false;
bool input_open = false;
termios saved_modes{};
// Messages on standard error while the card is up are held and shown once the
// terminal is back, instead of landing in the middle of the card.
int saved_stderr = -1;
int held_stderr = -1;
volatile std::sig_atomic_t taken = 0;       // the terminal is ours and not yet given back
volatile std::sig_atomic_t given_back = 0;  // it was ours and is no longer
volatile std::sig_atomic_t resized = 0;
struct sigaction previous_actions[NSIG];

// The ending signals wait while it lives: what it guards is done whole before their handlers run.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        for (int signal_number : EndingSignals) sigaddset(&ending, signal_number);
        ::pthread_sigmask(SIG_BLOCK, &ending, &before_);
    }
    ~EndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t before_;
};

void WriteAll(const char* bytes, size_t count) {
    while (count > 0) {
        ssize_t written = ::write(output_fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // the terminal is gone (SIGHUP): nothing more to restore
        bytes += written;
        count -= size_t(written);
    }
}

bool SameTerminal(int a, int b) {
    struct stat sa {
    }, sb{};
    return ::isatty(a) && ::isatty(b) && ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

void HoldStderr() {
    if (!SameTerminal(STDERR_FILENO, output_fd)) return;
    held_stderr = ::memfd_create("held-stderr", MFD_CLOEXEC);
    saved_stderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (held_stderr >= 0 && saved_stderr >= 0 && ::dup2(held_stderr, STDERR_FILENO) >= 0) return;
    if (held_stderr >= 0) ::close(held_stderr);
    if (saved_stderr >= 0) ::close(saved_stderr);
    held_stderr = saved_stderr = -1;
}

// Puts standard error back and shows what was held.
void ReleaseStderr() {
    if (saved_stderr < 0) return;
    ::dup2(saved_stderr, STDERR_FILENO);
    ::lseek(held_stderr, 0, SEEK_SET);
    char buffer[512];
    for (ssize_t count; (count = ::read(held_stderr, buffer, sizeof buffer)) > 0;) {
        if (::write(STDERR_FILENO, buffer, size_t(count)) != count) break;
    }
    ::close(held_stderr);
    ::close(saved_stderr);
    held_stderr = saved_stderr = -1;
}

void RestoreNow() {
    if (!taken) return;
    taken = 0;
    given_back = 1;
    WriteAll(restore_sequence, std::strlen(restore_sequence));
    if (input_is_terminal) ::tcsetattr(input_fd, TCSANOW, &saved_modes);
    ReleaseStderr();
}

// Calls what was installed before for `signal_number`: its handler, or its default
// action with the signal raised again.
void PassOn(int signal_number, siginfo_t* info, void* context) {
    const struct sigaction& before = previous_actions[signal_number];
    if (before.sa_flags & SA_SIGINFO) {
        before.sa_sigaction(signal_number, info, context);
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(signal_number);
    } else if (before.sa_handler == SIG_DFL) {
        ::signal(signal_number, SIG_DFL);
        ::raise(signal_number);  // delivered when this handler returns
    }
}

void OnEndingSignal(int signal_number, siginfo_t* info, void* context) {
    int saved_errno = errno;
    RestoreNow();
    PassOn(signal_number, info, context);
    errno = saved_errno;
}

// A crash: give the terminal back, put the handler before in place and let the signal
// come again, from the faulting instruction or from the raise.
void OnCrashSignal(int signal_number, siginfo_t*, void*) {
    RestoreNow();
    ::sigaction(signal_number, &previous_actions[signal_number], nullptr);
    ::raise(signal_number);
}

void OnResize(int) { resized = 1; }

void Install(int signal_number, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int blocked : EndingSignals) sigaddset(&action.sa_mask, blocked);
    ::sigaction(signal_number, &action, &previous_actions[signal_number]);
}

void TakeKeys() {
    // A program started in the background (`hscplay song.hsc &`) leaves the terminal
    // to the shell: changing it, or reading it, would stop the process (SIGTTOU, SIGTTIN).
    if (::isatty(input_fd) && ::tcgetpgrp(input_fd) != ::getpgrp()) return;
    input_open = true;
    input_is_terminal = ::isatty(input_fd) && ::tcgetattr(input_fd, &saved_modes) == 0;
    if (!input_is_terminal) return;
    termios raw = saved_modes;
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO | IEXTEN);
    raw.c_iflag &= ~tcflag_t(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;  // a stopped card would leave the terminal taken
    ::tcsetattr(input_fd, TCSANOW, &raw);
}

}  // namespace

base::Status Open(int output, int input) {
    if (!::isatty(output))
        return base::Failure(output == STDOUT_FILENO ? "standard output is not a terminal"
                                                     : "the output is not a terminal");
    output_fd = output;
    input_fd = input;
    return {};
}

void Take(Use use) {
    if (taken || given_back) return;
    for (int signal_number : EndingSignals) Install(signal_number, OnEndingSignal);
    for (int signal_number : CrashSignals) Install(signal_number, OnCrashSignal);
    struct sigaction resize {};
    resize.sa_handler = OnResize;
    resize.sa_flags = SA_RESTART;
    ::sigaction(SIGWINCH, &resize, nullptr);
    std::atexit(Restore);

    EndingSignalsHeld held;
    if (use.keys) TakeKeys();
    if (use.screen) {
        HoldStderr();
        restore_sequence = RestoreScreenSequence;
    } else if (use.hide_cursor) {
        restore_sequence = ShowCursorSequence;
    }
    taken = 1;
    if (use.screen) WriteAll(EnterScreenSequence, sizeof EnterScreenSequence - 1);
    if (!use.screen && use.hide_cursor) WriteAll(HideCursorSequence, sizeof HideCursorSequence - 1);
}

void Write(std::string_view bytes) {
    EndingSignalsHeld held;
    if (taken) WriteAll(bytes.data(), bytes.size());
}

std::string ReadAvailable() {
    std::string bytes;
    while (input_open) {
        pollfd waiting{input_fd, POLLIN, 0};
        if (::poll(&waiting, 1, 0) <= 0 || !(waiting.revents & (POLLIN | POLLHUP))) break;
        char buffer[256];
        ssize_t count = ::read(input_fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno == EAGAIN) break;
        if (count <= 0) {
            input_open = false;  // end of input (a closed pipe, a hung-up terminal): no more keys
            break;
        }
        bytes.append(buffer, size_t(count));
    }
    return bytes;
}

void Size(int* rows, int* columns) {
    winsize size{};
    if (::ioctl(output_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        *rows = size.ws_row;
        *columns = size.ws_col;
    } else {
        *rows = 25;
        *columns = 80;
    }
}

bool TakeResize() {
    if (!resized) return false;
    resized = 0;
    return true;
}

void Restore() {
    EndingSignalsHeld held;
    RestoreNow();
}

bool restored() { return given_back; }

}  // namespace front::terminal_session
