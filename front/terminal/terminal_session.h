// The terminal taken over for the card (or for a player's live line), and given
// back on every way out.
//
// Taking it for the card: keys raw (no line editing, no echo, Ctrl-S and Ctrl-Z
// plain keys; Ctrl-C and Ctrl-\ still send their signals), the alternate screen, no
// cursor, no autowrap; or, for a line kept up to date on the normal screen, raw
// keys and no cursor alone. A program in the background leaves the keys alone.
// Giving it back restores all of it and the settings the terminal had: when the run
// ends, at exit, and in the handlers of the signals that end a process:
// - SIGINT, SIGTERM, SIGHUP, SIGQUIT: the terminal is restored, then the handler that
//   was installed before acts (the program's own ending), or the signal's default.
// - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT: restored, then the signal goes on to
//   the handler before (or its default: a core dump).
// Restoring is async-signal-safe (a precomputed write and tcsetattr) and happens once.
// What the program writes to standard error on the same terminal while it is taken is
// held, and written out after the terminal is given back.
// SIGWINCH is noted for the presenter to read the new size.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"

namespace front {

namespace terminal_session {

// Chooses the terminal on `output_fd`, with keys from `input_fd`; a failure if
// `output_fd` is not a terminal.
base::Status Open(int output_fd, int input_fd);

// What the terminal is taken for.
struct Use {
    bool screen = true;       // the alternate screen, no autowrap, standard error held
    bool keys = true;         // raw keys (where `input_fd` is this process's terminal)
    bool hide_cursor = true;  // on the normal screen: the cursor hidden
};

// Takes the terminal over. Until then what the program prints (a warning at
// start-up) stays on the normal screen.
void Take(Use use = {});

// Writes all of `bytes` to the terminal unless it has been given back; the signals
// above wait until the write is done, so a frame never lands on the restored screen.
void Write(std::string_view bytes);

// Bytes waiting on the input, read without waiting; empty when there are none.
std::string ReadAvailable();

// The terminal's size in rows and columns (80x25 when it cannot say).
void Size(int* rows, int* columns);

// Whether the terminal was resized since the last call.
bool TakeResize();

// Gives the terminal back (again, or before Take: nothing happens).
void Restore();
// Whether it was taken and given back: nothing more is drawn.
bool restored();

}  // namespace terminal_session

}  // namespace front
