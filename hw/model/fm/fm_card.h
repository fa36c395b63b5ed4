// The FM card of the modelled PC: an OPL2 chip and the system timer that drives
// the song player. The card keeps its own time in output samples; every timer
// tick falls between two samples, exactly where the 8253 would put it, so the
// music's timing does not depend on how the samples are asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "hw/model/fm/opl_chip.h"
#include "hw/model/fm/timer_schedule.h"

namespace hw::model {

class FmCard {
public:
    // The OPL2's own output rate: its 14.31818 MHz crystal divided by 288.
    static constexpr uint32_t SampleRateHz = 49716;

    // The card on the bus: the song player's register writes reach it while it lives.
    explicit FmCard(std::unique_ptr<OplChip> chip);
    ~FmCard();
    FmCard(const FmCard&) = delete;
    FmCard& operator=(const FmCard&) = delete;

    // A register write: to the chip and to the write recorder.
    void Write(uint16_t reg, uint8_t value);

    // The player starts `module` from position 0 and takes every later tick; a
    // second start begins the song again. A module the player refuses plays nothing.
    void StartSong(const uint8_t* module, uint16_t length);

    // The player silences the card and takes no more ticks; nothing when idle.
    // The song's last moment fades out over StopFadeSamples before the silencing
    // writes reach the chip (the writes are recorded at once), so that the wave
    // is not cut; then the card's output stays at 0 until the next StartSong,
    // whatever offset an emulator's stopped operators leave behind.
    void StopSong();
    static constexpr uint32_t StopFadeSamples = SampleRateHz / 200;  // 5 ms

    bool playing() const { return playing_; }

    // A listener's mute switch for channel `channel` (0-8): its key-on bit
    // (B0h-B8h bit 5) is held off at the chip, so its note goes into release
    // and new notes stay silent; unmuted, the channel's last B0h value is
    // written again. What the player wrote is recorded as it was.
    void SetChannelMuted(uint8_t channel, bool muted);
    bool channel_muted(uint8_t channel) const { return muted_channels_ >> channel & 1; }

    // The output fades in a straight line from full at sample `start` to
    // nothing at sample `end` and stays silent after it (an end-of-render fade).
    void FadeOutBetween(uint64_t start, uint64_t end) {
        fade_out_start_ = start;
        fade_out_end_ = end;
    }

    // The next `count` samples, with the player ticked on every timer tick that
    // falls on them (before the sample it falls on). `out` may be null when
    // nobody listens: time and ticks still pass, the chip's output is not made
    // unless the sample recorder wants it.
    void Render(int16_t* out, size_t count);

    // Renders up to, not including, sample `end` (nothing when already there).
    void RenderUntil(uint64_t end);

    // Samples made so far: the card's time.
    uint64_t sample_position() const { return position_; }
    uint64_t next_tick_sample() const { return timer_.next_tick_sample(); }

    // Ticks the player has handled since the last StartSong (0 during StartSong).
    uint32_t song_ticks() const { return song_ticks_; }

    // Every register write, with the song tick it was made in.
    using WriteRecorder = std::function<void(uint32_t tick, uint16_t reg, uint8_t value)>;
    void SetWriteRecorder(WriteRecorder recorder) { write_recorder_ = std::move(recorder); }

    // Every block of samples the card made.
    using SampleRecorder = std::function<void(const int16_t* samples, size_t count)>;
    void SetSampleRecorder(SampleRecorder recorder) { sample_recorder_ = std::move(recorder); }

    // Called after the player has handled each timer tick.
    using TickObserver = std::function<void()>;
    void SetTickObserver(TickObserver observer) { tick_observer_ = std::move(observer); }

private:
    void Tick();
    void Generate(int16_t* out, size_t count);
    void ApplyFade(int16_t* samples, size_t count, uint64_t at) const;
    void AdvanceFade(size_t count);
    void ReleaseHeldWrites();
    // Samples until the fade ends (none when not fading).
    uint64_t FadeEndIn() const;

    std::unique_ptr<OplChip> chip_;
    TimerSchedule timer_{SampleRateHz};
    uint64_t position_ = 0;
    bool playing_ = false;
    uint32_t song_ticks_ = 0;
    WriteRecorder write_recorder_;
    SampleRecorder sample_recorder_;
    TickObserver tick_observer_;
    std::vector<int16_t> scratch_;
    // Samples into the stop's fade, with the silencing writes held meanwhile.
    uint32_t fade_at_ = 0;
    bool fading_ = false;
    bool muted_ = false;             // the fade is over: the output is 0 until StartSong
    uint16_t muted_channels_ = 0;    // bit c: channel c muted
    uint8_t key_registers_[9] = {};  // B0h-B8h as the player last wrote them
    uint64_t fade_out_start_ = UINT64_MAX;
    uint64_t fade_out_end_ = UINT64_MAX;
    std::vector<std::pair<uint16_t, uint8_t>> held_writes_;
};

}  // namespace hw::model
