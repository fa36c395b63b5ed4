// What the FM card played, recorded: every register write as an OPL log line or
// in DOSBox's capture format, and every sample in a 16-bit PCM WAV. The files
// appear whole when committed, and nothing is left behind when they are discarded.
#pragma once

#include <string>

#include "base/status.h"
#include "hw/model/fm/fm_card.h"
#include "hw/model/run_control.h"
#include "output/dro_file.h"
#include "output/opl_log.h"
#include "output/wav_file.h"

namespace output {

struct CardFiles {
    std::string wav_path;      // empty: none
    uint32_t wav_rate_hz = 0;  // 0: the card's own 49716 Hz
    std::string opl_log_path;  // empty: none
    std::string dro_path;      // empty: none
    bool any() const { return !wav_path.empty() || !opl_log_path.empty() || !dro_path.empty(); }
};

class CardRecorder {
public:
    CardRecorder() = default;
    CardRecorder(const CardRecorder&) = delete;
    CardRecorder& operator=(const CardRecorder&) = delete;

    // Starts the files asked for and has `card` feed them. The recorder must
    // outlive the card's use. A failure leaves nothing behind.
    base::Status Open(hw::model::FmCard& card, const CardFiles& files);

    // Also hands every sample the card plays to `sink` (a video recording), on the
    // thread that renders it. Call after Open.
    void AlsoSendSamples(hw::model::FmCard& card, hw::model::FmCard::SampleRecorder sink);

    // Puts the files in place; a failure names every file that could not be.
    base::Status Commit();

    // Drops the files.
    void Discard();

    // A WAV cut short at the 32-bit sizes of its header: a failure that says so.
    base::Status CheckWhole() const;

private:
    const hw::model::FmCard* card_ = nullptr;  // whose time the capture ends at
    OplLog log_;
    DroFile dro_;
    WavFile wav_;
    bool log_open_ = false;
    bool dro_open_ = false;
    bool wav_open_ = false;
};

// The recorder as an observer of a run: the files are put in place as the run
// ends (after the card has played its last samples: add it after the card's
// clock), and a file that is short or missing makes the run end with exit code 1.
class CardRecording : public hw::model::RunObserver {
public:
    CardRecorder recorder;

    void OnEnd(bool by_itself) override;
};

}  // namespace output
