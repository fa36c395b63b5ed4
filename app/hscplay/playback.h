// One playback of a song module on the FM card: the card, the song loaded in
// place, the optional recorders, where the playback ends and how it fades.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "hw/fm/hsc_player.h"
#include "hw/model/fm/fm_card.h"
#include "output/card_recorder.h"

namespace app {

// --opl none: no emulator; the card takes the writes for a log and sounds nothing.
inline constexpr const char* NoEmulatorName = "none";

struct PlaybackOptions {
    std::string emulator;  // empty: the default; NoEmulatorName: none
    output::CardFiles files;
    uint64_t end_sample = 0;    // 0: no fixed end
    uint64_t fade_samples = 0;  // the last this many samples before the end fade out
};

// Where the song stands, readable from any thread: the row played last, its
// pattern, the speed, the song ticks and the samples made.
struct PlaybackStatus {
    std::atomic<uint8_t> position{0};
    std::atomic<uint8_t> pattern{0};
    std::atomic<uint8_t> row{0};
    std::atomic<uint8_t> speed{0};
    std::atomic<uint32_t> ticks{0};
    std::atomic<uint64_t> samples{0};
};

class Playback {
public:
    // Opens the recorders and starts the song on a fresh card.
    base::Status Start(const PlaybackOptions& options, const std::vector<uint8_t>& module);

    // Renders the next `count` samples (none past the end); returns how many it made.
    size_t Render(int16_t* out, size_t count);

    // A listener's controls; with a sound device, call them with its lock held.
    // The next row comes from row 0 of the order position `steps` after (or,
    // negative, before) the one playing, skipping jump entries.
    void Skip(int steps);
    void ToggleMute(uint8_t channel);
    bool muted(uint8_t channel) const { return card_->channel_muted(channel); }

    // Safe to ask from any thread.
    bool finished() const { return end_ != 0 && status_.samples >= end_; }
    uint64_t end_sample() const { return end_; }
    const PlaybackStatus& status() const { return status_; }

    // For a card a sound device's callback renders: the recordings are written
    // on a thread of their own (output::CardRecorder::WriteOnThread).
    void WriteFilesOnThread() { recorder_.WriteOnThread(); }
    // That thread fell too far behind: the playback must end, and the files it
    // fell behind on are not made.
    bool files_fell_behind() const { return recorder_.fell_behind(); }

    // Silences the card and puts the recordings in place.
    base::Status Finish();
    // Drops the recordings: nothing is left behind.
    void Abandon();

private:
    void OnTick();

    std::vector<uint8_t> module_;
    output::CardRecorder recorder_;  // outlives the card that feeds it
    std::unique_ptr<hw::model::FmCard> card_;
    uint64_t end_ = 0;
    fm::PlayerPosition last_where_{0, 0};
    bool skipped_ = false;  // a skip since the last row played
    PlaybackStatus status_;
};

}  // namespace app
