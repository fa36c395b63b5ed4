// A 16-bit PCM WAV file of one channel: the RIFF header, then the samples,
// little-endian. The header's sizes are filled in when the file is complete, and
// the file appears under its name only then.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hw/host/files/atomic_file.h"

namespace host {

class WavFile {
public:
    static constexpr uint32_t HeaderBytes = 44;
    // The RIFF sizes are 32-bit: samples beyond this many are dropped.
    static constexpr uint64_t MaxSamples = (0xFFFFFFFFull - HeaderBytes) / 2;

    // Starts the file at `path` (under a temporary name); false with a reason.
    bool Open(const std::string& path, uint32_t sample_rate_hz, std::string* error);

    void Append(const int16_t* samples, size_t count);

    uint64_t samples() const { return samples_; }
    bool truncated() const { return truncated_; }

    // Fills in the header and puts the file in place; false with a reason (a
    // write that failed on the way included).
    bool Commit(std::string* error);

    // Drops the file: nothing is left behind.
    void Discard() { file_.Abandon(); }

private:
    std::vector<uint8_t> Header() const;

    AtomicFile file_;
    uint32_t sample_rate_hz_ = 0;
    uint64_t samples_ = 0;
    bool truncated_ = false;
    std::string failure_;  // the first write that failed
};

}  // namespace host
