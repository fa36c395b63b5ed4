// The listener's keys while a song plays live on a terminal: space pauses, the
// cursor keys left and right go to the previous or next order position, 1-9
// mute or unmute a channel, q quits. The terminal is taken for them
// (terminal_session.h: raw keys, the cursor hidden under the live line) and given
// back on every way out; a player in the background, or with no terminal, reads
// no keys.
#pragma once

#include <cstdint>
#include <deque>

namespace app {

enum class ListenerKey { None, Pause, Quit, Previous, Next, Mute1, Mute9 = Mute1 + 8 };

// The listener's key a BIOS key word stands for.
ListenerKey ListenerKeyOf(uint16_t bios_word);

class ListenerKeys {
public:
    ListenerKeys();   // takes the terminal, where there is one
    ~ListenerKeys();  // gives it back
    ListenerKeys(const ListenerKeys&) = delete;
    ListenerKeys& operator=(const ListenerKeys&) = delete;

    // The next key waiting, or None; never blocks.
    ListenerKey Read();

private:
    bool taken_ = false;
    std::deque<uint16_t> typed_;  // BIOS key words read but not yet taken
};

}  // namespace app
