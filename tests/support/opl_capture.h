// Register writes as a raw OPL capture (a .dro file, version 2: DOSBox's, or the
// host's --dro) and the host's --opl-log hold them, and the comparison of a
// DOSBox capture with the host's writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct OplWriteAt {
    uint32_t time;  // milliseconds in a capture, timer ticks in a host log
    uint16_t reg;   // 100h and up: the second register bank
    uint8_t value;
};

// The writes of a version 2.0 capture with their times; nothing for another file.
std::vector<OplWriteAt> ReadDroCapture(const std::string& bytes);

// The lines "TICK REG VAL" of a host log.
std::vector<OplWriteAt> ReadOplLog(const std::string& text);

// A timer tick of the 8253 (65536 / 1193182 s) in milliseconds.
inline constexpr double TickMs = 65536 * 1000.0 / 1193182;

struct CaptureMatch {
    size_t host_index;     // where in the host log the capture's first write lies
    size_t writes;         // the capture's writes that were compared
    double worst_skew_ms;  // the largest difference between the two clocks over them
};

// DOSBox starts a capture at the first key-on after it was asked for, opens it
// with a dump of its register cache (values the program may never have written),
// and then records only writes that change a register. This finds the place in
// the host's writes from which they, kept where they change the register as the
// host's own writes left it, are the capture's writes in the same order (the
// second bank, which an OPL2 does not have, left out); nothing when there is
// none. The host's times are in units of `host_unit_ms`: TickMs for a log, 1 for
// the host's own capture.
std::optional<CaptureMatch> MatchCapture(const std::vector<OplWriteAt>& capture, const std::vector<OplWriteAt>& host,
                                         double host_unit_ms);
