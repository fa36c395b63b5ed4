// The keys a live front end keeps for itself, whichever presenter reads them:
// they never reach the program.
//   Alt+Enter, F11   fullscreen on or off
//   Ctrl+F5, F12     a screenshot of the picture on screen
//   Pause            the run stands still until Pause again
#pragma once

#include <cstdint>

#include "front/key_event.h"

namespace front {

enum class HostKey { None, Fullscreen, Screenshot, Pause };

// Set 1 sends Pause as E1 1D 45 E1 9D C5 and nothing as it is let go; a
// presenter reports it as this key, E0 45, which no other key sends. It never
// reaches the program.
inline constexpr KeyEvent PauseKey{.scan_code = 0x45, .extended = true};

// The host key that a press of `key` is (None for the program's keys).
HostKey HostKeyOf(const KeyEvent& key);

// Shift, Ctrl, Alt and the Windows keys: held for another key, they end no wait on "a key".
bool IsModifierKey(const KeyEvent& key);

// A number for each key of the keyboard, 0 to KeyIndexCount - 1: extended keys after the others.
inline constexpr int KeyIndexCount = 256;
inline int KeyIndex(const KeyEvent& key) { return (key.extended ? 0x80 : 0) | (key.scan_code & 0x7F); }

}  // namespace front
