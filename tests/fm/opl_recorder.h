// Records the player's register writes, tagged with the timer tick they were
// made in (0 for the writes of PlayerStart), and keeps the register file they
// leave behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fmtest {

struct OplWriteRecord {
    int tick;
    uint16_t reg;
    uint8_t value;
    bool operator==(const OplWriteRecord&) const = default;
};

class OplRecorder {
public:
    // Forgets the writes and the register file; the tick becomes 0.
    static void Reset();
    // Forgets the writes only.
    static void ClearLog();
    // Calls fm::PlayerTick n times, counting ticks from the last Reset.
    static void Tick(int n = 1);

    static const std::vector<OplWriteRecord>& Log();
    // The writes made during tick t.
    static std::vector<OplWriteRecord> WritesIn(int t);
    // The last value written to reg, or -1 if none was since Reset.
    static int Reg(uint16_t reg);
    // The log as "TICK REG VAL" lines (hexadecimal register and value).
    static std::string Text();
};

}  // namespace fmtest
