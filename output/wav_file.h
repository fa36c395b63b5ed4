// A 16-bit PCM WAV file of one channel: the RIFF header, then the samples,
// little-endian. The header's sizes are filled in when the file is complete, and
// the file appears under its name only then.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "output/resampler.h"

namespace output {

class WavFile {
public:
    static constexpr uint32_t HeaderBytes = 44;
    // The RIFF sizes are 32-bit: samples beyond this many are dropped.
    static constexpr uint64_t MaxSamples = (0xFFFFFFFFull - HeaderBytes) / 2;

    // Starts the file at `path` (under a temporary name).
    base::Status Open(const std::string& path, uint32_t sample_rate_hz);
    // The same for samples that come at `input_rate_hz` and are stored at
    // `file_rate_hz`, converted by libsoxr on the way.
    base::Status Open(const std::string& path, uint32_t input_rate_hz, uint32_t file_rate_hz);

    // Samples at the input rate.
    void Append(const int16_t* samples, size_t count);

    uint64_t samples() const { return samples_; }
    const std::string& path() const { return file_.path(); }
    bool truncated() const { return truncated_; }

    // Fills in the header and puts the file in place (a write that failed on
    // the way fails it).
    base::Status Commit();

    // Drops the file: nothing is left behind.
    void Discard() { file_.Abandon(); }

private:
    std::vector<uint8_t> Header() const;
    void Store(const int16_t* samples, size_t count);

    base::AtomicFile file_;
    uint32_t sample_rate_hz_ = 0;
    uint64_t samples_ = 0;
    bool truncated_ = false;
    base::Status failure_;                  // the first write that failed
    std::unique_ptr<Resampler> resampler_;  // when the input comes at another rate
    std::vector<int16_t> converted_;
};

}  // namespace output
