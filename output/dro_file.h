// The card's register writes as DOSBox's raw OPL capture, version 2.0 (a .dro
// file): what DOS music people pass around, what AdPlug's players play and what
// converters read. Little-endian throughout:
//
//     0   "DBRAWOPL"        8   version 2, 0 (two 16-bit words)
//     12  pairs of bytes    16  length in milliseconds (32-bit each)
//     20  hardware: 0 OPL2, 2 OPL3      21  format 0 (interleaved)
//     22  compression 0     23  short delay code   24  long delay code
//     25  codemap length    26  codemap: the register each code stands for
//     then the pairs: code, value. The short delay code waits value + 1 ms, the
//     long one (value + 1) * 256 ms; another code writes value to the register
//     the codemap gives for its low 7 bits, in the second bank when bit 7 is set.
//
// Times are the card's samples in whole milliseconds, rounded to the nearest, so
// that no rounding builds up over a long capture. The codemap is assigned as
// registers first appear and is written with the header when the capture is
// complete; its length is fixed beforehand, so the pairs can go to the disk as
// they come. The file appears whole, when the run ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/atomic_file.h"

namespace output {

class DroFile {
public:
    static constexpr size_t HeaderBytes = 26;
    // Codes 00h-7Dh stand for registers; the two after them are the delays.
    static constexpr uint8_t CodemapLength = 126;
    static constexpr uint8_t ShortDelayCode = CodemapLength;
    static constexpr uint8_t LongDelayCode = CodemapLength + 1;

    // Starts the file at `path` (under a temporary name) for writes timed in
    // samples at `sample_rate_hz`.
    base::Status Open(const std::string& path, uint32_t sample_rate_hz);
    // A write made at sample `sample` of the card's time. Register 100h and up
    // are the OPL3's second bank.
    void Record(uint64_t sample, uint16_t reg, uint8_t value);
    // Closes the capture with the wait up to sample `end_sample` (the end of the
    // run), fills in the header and puts the file in place (a write that failed
    // on the way fails it).
    base::Status Commit(uint64_t end_sample);
    // Drops the file: nothing is left behind.
    void Discard() { file_.Abandon(); }
    const std::string& path() const { return file_.path(); }

private:
    uint32_t Milliseconds(uint64_t sample) const;
    void WaitUntil(uint64_t sample);
    void Pair(uint8_t code, uint8_t value);
    void Flush();
    void Fail(std::string problem);

    // Pairs are written out in pieces of about this size.
    static constexpr size_t FlushBytes = 64 * 1024;

    base::AtomicFile file_;
    uint32_t sample_rate_hz_ = 0;
    uint32_t time_ms_ = 0;  // the capture's time: the sum of its delays
    uint32_t pairs_ = 0;
    bool second_bank_ = false;
    std::array<uint8_t, CodemapLength> codemap_{};  // the register of each code
    std::array<uint8_t, 256> code_of_{};            // each register's code + 1, 0 for none yet
    uint8_t codes_used_ = 0;
    std::array<uint8_t, FlushBytes + 2> pending_;  // pairs not yet written
    size_t pending_bytes_ = 0;
    base::Status failure_;  // the first write that failed
};

}  // namespace output
