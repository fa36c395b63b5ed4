#include "app/hscplay/terminal_keys.h"

#include <termios.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace host {

namespace {

// What the terminal was like before; restored from a signal handler, so only
// plain data and async-signal-safe calls.
struct termios saved_settings;
volatile std::sig_atomic_t settings_changed = 0;
volatile std::sig_atomic_t cursor_hidden_on = -1;  // a file descriptor

constexpr char ShowCursor[] = "\033[?25h";

void Restore() {
    if (settings_changed) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
        settings_changed = 0;
    }
    if (cursor_hidden_on >= 0) {
        ssize_t ignored = write(cursor_hidden_on, ShowCursor, sizeof ShowCursor - 1);
        (void)ignored;
        cursor_hidden_on = -1;
    }
}

void OnFatalSignal(int signal_number) {
    Restore();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void RestoreOnEveryExit() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(Restore);
    for (int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal_number, OnFatalSignal);
}

}  // namespace

TerminalKeys::TerminalKeys() {
    // A player started in the background (`hscplay song.hsc &`) leaves the
    // terminal to the shell: changing it would stop the process (SIGTTOU).
    if (isatty(STDIN_FILENO) != 1 || tcgetpgrp(STDIN_FILENO) != getpgrp()) return;
    if (tcgetattr(STDIN_FILENO, &saved_settings) != 0) return;
    RestoreOnEveryExit();
    struct termios raw = saved_settings;
    raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;  // a read returns at once, with or without a key
    raw.c_cc[VTIME] = 0;
    settings_changed = 1;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
        settings_changed = 0;
        return;
    }
    active_ = true;
}

TerminalKeys::~TerminalKeys() {
    if (!active_) return;
    if (settings_changed) tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
    settings_changed = 0;
}

ListenerKey TerminalKeys::Read() {
    if (!active_) return ListenerKey::None;
    char key = 0;
    if (read(STDIN_FILENO, &key, 1) != 1) return ListenerKey::None;
    if (key == '\033') {
        // The cursor keys send ESC [ C / ESC [ D (or ESC O C / D in application mode).
        char rest[2] = {};
        if (read(STDIN_FILENO, rest, 2) != 2 || (rest[0] != '[' && rest[0] != 'O')) return ListenerKey::None;
        if (rest[1] == 'C') return ListenerKey::Next;
        if (rest[1] == 'D') return ListenerKey::Previous;
        return ListenerKey::None;
    }
    if (key == ' ') return ListenerKey::Pause;
    if (key == 'q' || key == 'Q') return ListenerKey::Quit;
    if (key >= '1' && key <= '9') return ListenerKey(int(ListenerKey::Mute1) + (key - '1'));
    return ListenerKey::None;
}

void ShowCursorOnExit(int fd) {
    RestoreOnEveryExit();
    cursor_hidden_on = fd;
}

}  // namespace host
