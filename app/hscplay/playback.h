// One playback of a song module on the FM card: the card, the song loaded in
// place, the optional recorders, and where the playback ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "hw/fm/hsc_player.h"
#include "hw/host/fm/fm_card.h"
#include "hw/host/fm/opl_log.h"
#include "hw/host/present/wav_file.h"

namespace host {

struct PlaybackOptions {
    std::string emulator;  // empty: the default
    std::string wav_path;
    std::string opl_log_path;
    uint64_t end_sample = 0;          // 0: no fixed end
    bool end_after_one_pass = false;  // end where the song starts again
    bool heard = true;                // false: nobody listens, the card runs without a chip
};

// Where the song stands, readable from any thread: the row played last, the
// song ticks and the samples made.
struct PlaybackStatus {
    std::atomic<uint8_t> position{0};
    std::atomic<uint8_t> row{0};
    std::atomic<uint32_t> ticks{0};
    std::atomic<uint64_t> samples{0};
};

class Playback {
public:
    // Opens the recorders and starts the song on a fresh card; false with a reason.
    bool Start(const PlaybackOptions& options, const std::vector<uint8_t>& module, std::string* error);

    // Renders the next `count` samples (none past the end); returns how many it made.
    size_t Render(int16_t* out, size_t count);

    // Safe to ask from any thread.
    bool finished() const { return end_ != 0 && status_.samples >= end_; }
    uint64_t end_sample() const { return end_; }
    const PlaybackStatus& status() const { return status_; }

    // Silences the card and puts the recordings in place; false with a reason.
    bool Finish(std::string* error);
    // Drops the recordings: nothing is left behind.
    void Abandon();

private:
    void OnTick();

    std::vector<uint8_t> module_;
    std::unique_ptr<FmCard> card_;
    OplLog log_;
    WavFile wav_;
    bool log_open_ = false;
    bool wav_open_ = false;
    std::atomic<uint64_t> end_{0};
    bool end_after_one_pass_ = false;
    // The song tick of the last row played and the one before, to find the length
    // of the last row when the song starts again.
    fm::PlayerPosition last_where_{0, 0};
    uint32_t last_row_tick_ = 0;
    uint32_t previous_row_tick_ = 0;
    PlaybackStatus status_;
};

// Longest render when the song never starts again: ten minutes.
inline constexpr uint64_t OnePassLimitSamples = 600ull * FmCard::SampleRateHz;

}  // namespace host
