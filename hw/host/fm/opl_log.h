// The recorder of the card's register writes: one line a write, "TICK REG VAL",
// TICK in decimal (0 for the writes StartSong makes, n for those made while the
// n-th timer tick since StartSong is handled), REG and VAL in hexadecimal with
// two digits (REG with three when it needs them).
#pragma once

#include <cstdint>
#include <string>

#include "hw/host/present/staged_file.h"

namespace host {

// One log line, without the line break.
std::string OplLogLine(uint32_t tick, uint16_t reg, uint8_t value);

class OplLog {
public:
    bool Open(const std::string& path, std::string* error) { return file_.Open(path, error); }
    void Record(uint32_t tick, uint16_t reg, uint8_t value);
    bool Commit(std::string* error) { return file_.Commit(error); }
    void Discard() { file_.Discard(); }

private:
    StagedFile file_;
};

}  // namespace host
