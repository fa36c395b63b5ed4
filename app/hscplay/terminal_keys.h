// The listener's keys on a terminal: standard input is put in raw mode (keys
// come one by one, unechoed; Ctrl-C still interrupts) while a TerminalKeys
// lives, and given back as it was on every way out: the object's end, exit(),
// and the fatal signals (the settings are put back, then the signal goes on to
// end the process as it would have). What the keys send is decoded as the title
// card's terminal decodes it. Standard input that is not a terminal, or a
// terminal this process does not have in the foreground, is left alone and
// gives no keys.
#pragma once

#include <cstdint>
#include <deque>

namespace host {

enum class ListenerKey { None, Pause, Quit, Previous, Next, Mute1, Mute9 = Mute1 + 8 };

// The listener's key a BIOS key word (scan code high, character low) stands for, or None.
ListenerKey ListenerKeyFor(uint16_t word);

class TerminalKeys {
public:
    TerminalKeys();
    ~TerminalKeys();
    TerminalKeys(const TerminalKeys&) = delete;
    TerminalKeys& operator=(const TerminalKeys&) = delete;

    bool active() const { return active_; }

    // The next key waiting, or None; never blocks.
    ListenerKey Read();

private:
    bool active_ = false;
    std::deque<uint16_t> typed_;  // BIOS key words read but not yet taken
};

// Also shows the cursor again on `fd` at every way out: a line redrawn in
// place there has hidden it.
void ShowCursorOnExit(int fd);

}  // namespace host
