// The terminal taken over for the card, and given back on every way out.
//
// Taking it: keys raw (no line editing, no echo, Ctrl-S and Ctrl-Z plain keys; Ctrl-C
// and Ctrl-\ still send their signals), the alternate screen, no cursor, no autowrap.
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

namespace front {

namespace terminal_session {

// Chooses the terminal on `output_fd`, with keys from `input_fd`. False, with a
// one-line `error`, if `output_fd` is not a terminal.
bool Open(int output_fd, int input_fd, std::string* error);

// Takes the terminal over (raw keys only where `input_fd` is a terminal). Until then
// what the program prints (a warning at start-up) stays on the normal screen.
void Take();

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
