// What the FM card played, recorded: every register write as an OPL log line or
// in DOSBox's capture format, and every sample in a 16-bit PCM WAV. The files
// appear whole when committed, and nothing is left behind when they are discarded.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/status.h"
#include "hw/model/fm/fm_card.h"
#include "hw/model/run_control.h"
#include "output/card_file_thread.h"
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

    // From here on the files are written on a thread of their own
    // (card_file_thread.h), for a card that a sound device's callback renders:
    // call before the callback first runs. `hold`: a test's hold on that thread.
    void WriteOnThread(std::function<void()> hold = nullptr);
    // The writer thread fell further behind than its queues hold: the run must
    // end, and the files it fell behind on will not be made.
    bool fell_behind() const;
    // The writer thread, if there is one, has written what was queued and
    // ended; call once nothing renders the card on another thread.
    void FinishWriting();

    // Puts the files in place; a failure names every file that could not be.
    base::Status Commit();

    // Drops the files.
    void Discard();

    // A WAV cut short at the 32-bit sizes of its header: a failure that says so.
    base::Status CheckWhole() const;

private:
    // Where the card's samples and writes go: to the files, or to the writer thread's queues.
    void RecordSamples(const int16_t* samples, size_t count);
    void RecordWrite(uint32_t tick, uint64_t sample, uint16_t reg, uint8_t value);
    // Into the files, on whichever thread writes them.
    void WriteSamples(const int16_t* samples, size_t count);
    void WriteRegister(uint32_t tick, uint64_t sample, uint16_t reg, uint8_t value);

    const hw::model::FmCard* card_ = nullptr;  // whose time the capture ends at
    OplLog log_;
    DroFile dro_;
    WavFile wav_;
    bool log_open_ = false;
    bool dro_open_ = false;
    bool wav_open_ = false;
    std::unique_ptr<CardFileThread> thread_;  // the files' writer, when the renderer must not be
    bool samples_behind_ = false;             // the writer thread fell behind on the WAV
    bool writes_behind_ = false;              // on the OPL log and the capture
};

// The recorder as an observer of a run: the files are put in place as the run
// ends (after the card has played its last samples: add it after the card's
// clock), and a file that is short or missing makes the run end with exit code 1.
class CardRecording : public hw::model::RunObserver {
public:
    CardRecorder recorder;

    // A writer thread that fell behind ends the run, as a failed output does.
    void OnRetrace(uint64_t frame) override;
    void OnEnd(bool by_itself) override;
};

}  // namespace output
