// The recorder of the card's register writes: one line a write, "TICK REG VAL",
// TICK in decimal (0 for the writes StartSong makes, n for those made while the
// n-th timer tick since StartSong is handled), REG and VAL in hexadecimal with
// two digits (REG with three when it needs them). The file appears whole, when
// the run ends.
#pragma once

#include <cstdint>
#include <string>

#include "hw/host/files/atomic_file.h"

namespace host {

// One log line, without the line break.
std::string OplLogLine(uint32_t tick, uint16_t reg, uint8_t value);

class OplLog {
public:
    bool Open(const std::string& path, std::string* error);
    void Record(uint32_t tick, uint16_t reg, uint8_t value);
    // Puts the log in place; false with a reason (a write that failed on the way included).
    bool Commit(std::string* error);
    void Discard() { file_.Abandon(); }

private:
    void Flush();

    AtomicFile file_;
    std::string pending_;  // lines not yet written
    std::string failure_;  // the first write that failed
};

}  // namespace host
