#include "app/hscplay/terminal_keys.h"

#include <termios.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include "hw/host/keyboard/bios_keyboard.h"
#include "hw/host/terminal/terminal_keys.h"

namespace host {

namespace {

// What the terminal was like before; restored from a signal handler, so only
// plain data and async-signal-safe calls.
struct termios saved_settings;
volatile std::sig_atomic_t settings_changed = 0;
volatile std::sig_atomic_t cursor_hidden_on = -1;  // a file descriptor

constexpr char ShowCursor[] = "\033[?25h";

}  // namespace

// The cursor keys step through the order list.
ListenerKey ListenerKeyFor(uint16_t word) {
    if (word == RightArrowKey) return ListenerKey::Next;
    if (word == LeftArrowKey) return ListenerKey::Previous;
    const uint8_t character = uint8_t(word & 0xFF);
    if (character == ' ') return ListenerKey::Pause;
    if (character == 'q' || character == 'Q') return ListenerKey::Quit;
    if (character >= '1' && character <= '9') return ListenerKey(int(ListenerKey::Mute1) + (character - '1'));
    return ListenerKey::None;
}

namespace {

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
    if (typed_.empty()) {
        // Everything waiting at once, so that an escape sequence is read whole.
        char bytes[64];
        ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count <= 0) return ListenerKey::None;
        for (uint16_t word : DecodeTerminalKeys(std::string_view(bytes, size_t(count)))) typed_.push_back(word);
    }
    while (!typed_.empty()) {
        ListenerKey key = ListenerKeyFor(typed_.front());
        typed_.pop_front();
        if (key != ListenerKey::None) return key;
    }
    return ListenerKey::None;
}

void ShowCursorOnExit(int fd) {
    RestoreOnEveryExit();
    cursor_hidden_on = fd;
}

}  // namespace host
