// The recorder of the card's register writes: one line a write, "TICK REG VAL",
// TICK in decimal (0 for the writes StartSong makes, n for those made while the
// n-th timer tick since StartSong is handled), REG and VAL in hexadecimal with
// two digits (REG with three when it needs them). The file appears whole, when
// the run ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/atomic_file.h"

namespace output {

// One log line, without the line break.
std::string OplLogLine(uint32_t tick, uint16_t reg, uint8_t value);

class OplLog {
public:
    // The longest line: a 32-bit tick, a space, a 16-bit register in hexadecimal,
    // a space, two digits.
    static constexpr size_t MaxTickDigits = 10;
    static constexpr size_t MaxLineBytes = MaxTickDigits + 1 + 4 + 1 + 2;

    base::Status Open(const std::string& path);
    void Record(uint32_t tick, uint16_t reg, uint8_t value);
    // Puts the log in place (a write that failed on the way fails it).
    base::Status Commit();
    void Discard() { file_.Abandon(); }
    const std::string& path() const { return file_.path(); }

private:
    void Flush();

    // Lines are written out in pieces of about this size.
    static constexpr size_t FlushBytes = 64 * 1024;

    base::AtomicFile file_;
    std::array<char, FlushBytes + MaxLineBytes + 1> pending_;  // lines not yet written
    size_t pending_bytes_ = 0;
    uint32_t tick_ = 0;  // the tick of the last line, and its digits
    char tick_text_[MaxTickDigits];
    size_t tick_digits_ = 0;
    base::Status failure_;  // the first write that failed
};

}  // namespace output
