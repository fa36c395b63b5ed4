#include "app/hscplay/listener_keys.h"

#include <unistd.h>

#include "front/terminal/terminal_keys.h"
#include "front/terminal/terminal_session.h"
#include "hw/model/keyboard/bios_keyboard.h"

namespace app {

ListenerKey ListenerKeyOf(uint16_t word) {
    if (word == hw::model::RightArrowKey) return ListenerKey::Next;
    if (word == hw::model::LeftArrowKey) return ListenerKey::Previous;
    const uint8_t character = uint8_t(word & 0xFF);
    if (character == ' ') return ListenerKey::Pause;
    if (character == 'q' || character == 'Q') return ListenerKey::Quit;
    if (character >= '1' && character <= '9') return ListenerKey(int(ListenerKey::Mute1) + (character - '1'));
    return ListenerKey::None;
}

ListenerKeys::ListenerKeys() {
    // The live line goes to standard output; the keys come from a terminal on standard input.
    const bool line_on_terminal = ::isatty(STDOUT_FILENO) == 1;
    const bool keys_from_terminal = ::isatty(STDIN_FILENO) == 1;
    if (!line_on_terminal && !keys_from_terminal) return;
    const int terminal = line_on_terminal ? STDOUT_FILENO : STDIN_FILENO;
    if (!front::terminal_session::Open(terminal, STDIN_FILENO)) return;
    front::terminal_session::Take({.screen = false, .keys = keys_from_terminal, .hide_cursor = line_on_terminal});
    taken_ = true;
}

ListenerKeys::~ListenerKeys() {
    if (taken_) front::terminal_session::Restore();
}

ListenerKey ListenerKeys::Read() {
    if (!taken_) return ListenerKey::None;
    if (typed_.empty()) {
        // Everything waiting at once, so that an escape sequence is read whole.
        for (uint16_t word : front::DecodeTerminalKeys(front::terminal_session::ReadAvailable()))
            typed_.push_back(word);
    }
    while (!typed_.empty()) {
        ListenerKey key = ListenerKeyOf(typed_.front());
        typed_.pop_front();
        if (key != ListenerKey::None) return key;
    }
    return ListenerKey::None;
}

}  // namespace app
