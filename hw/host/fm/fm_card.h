// The FM card of the modelled PC: an OPL2 chip and the system timer that drives
// the song player. The card keeps its own time in output samples; every timer
// tick falls between two samples, exactly where the 8253 would put it, so the
// music's timing does not depend on how the samples are asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "hw/host/fm/opl_emulator.h"
#include "hw/host/fm/timer_schedule.h"

namespace host {

class FmCard {
public:
    // The OPL2's own output rate: its 14.31818 MHz crystal divided by 288.
    static constexpr uint32_t SampleRateHz = 49716;

    // The card on the bus: the song player's register writes reach it while it lives.
    // Without a chip (null) the card keeps only time, ticks and the write recorder:
    // for a register log nobody listens to; it plays silence and records no samples.
    explicit FmCard(std::unique_ptr<OplEmulator> chip);
    ~FmCard();
    FmCard(const FmCard&) = delete;
    FmCard& operator=(const FmCard&) = delete;

    // A register write: to the chip and to the write recorder.
    void Write(uint16_t reg, uint8_t value);

    // The player starts `module` from position 0 and takes every later tick; a
    // second start begins the song again. A module the player refuses plays nothing.
    void StartSong(const uint8_t* module, uint16_t length);

    // The player silences the card and takes no more ticks; nothing when idle.
    void StopSong();

    bool playing() const { return playing_; }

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

    std::unique_ptr<OplEmulator> chip_;
    TimerSchedule timer_{SampleRateHz};
    uint64_t position_ = 0;
    bool playing_ = false;
    uint32_t song_ticks_ = 0;
    WriteRecorder write_recorder_;
    SampleRecorder sample_recorder_;
    TickObserver tick_observer_;
    std::vector<int16_t> scratch_;
};

}  // namespace host
