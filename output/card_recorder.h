// What the FM card played, recorded: every register write as an OPL log line and
// every sample in a 16-bit PCM WAV. Both files appear whole when committed, and
// nothing is left behind when they are discarded.
#pragma once

#include <string>
#include <vector>

#include "hw/model/fm/fm_card.h"
#include "output/opl_log.h"
#include "output/wav_file.h"

namespace output {

class CardRecorder {
public:
    CardRecorder() = default;
    CardRecorder(const CardRecorder&) = delete;
    CardRecorder& operator=(const CardRecorder&) = delete;

    // Starts the files asked for (an empty path: none) and has `card` feed them; the
    // WAV at `wav_rate_hz` (0: the card's own). The recorder must outlive the
    // card's use. False with a reason, nothing left behind.
    bool Open(hw::model::FmCard& card, const std::string& wav_path, uint32_t wav_rate_hz,
              const std::string& opl_log_path, std::string* error);

    // Also hands every sample the card plays to `sink` (a video recording), on the
    // thread that renders it. Call after Open.
    void AlsoSendSamples(hw::model::FmCard& card, hw::model::FmCard::SampleRecorder sink);

    // Puts the files in place; the problems, one line each (none: both are in place).
    std::vector<std::string> Commit();

    // Drops the files.
    void Discard();

    // A WAV cut short at the 32-bit sizes of its header says so here; otherwise "".
    std::string CutShortNotice() const;

private:
    OplLog log_;
    WavFile wav_;
    bool log_open_ = false;
    bool wav_open_ = false;
};

}  // namespace output
