// The sound device: SDL2 plays at the device's own rate, and asks for samples
// from its own thread about every 11 ms; with what the resampler reads ahead,
// the card renders about one display frame (16-17 ms) before it is played.
// The source renders mono 16-bit samples at its own rate (the FM card's
// 49716 Hz); libsoxr converts them to the device's rate, so that SDL's own
// converter never runs. SDL's types stay in this presenter.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "output/resampler.h"

namespace front {

class SdlAudio {
public:
    // Fills `count` samples at the source's rate; runs on SDL's audio thread with the device locked.
    using Fill = std::function<void(int16_t* out, size_t count)>;

    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default device and starts it (or leaves it paused, for
    // Pause(false) to start); false with a one-line reason when there is no
    // sound device.
    bool Open(uint32_t source_rate_hz, Fill fill, std::string* error, bool start = true);

    // While locked the fill does not run: the main thread may touch what it uses.
    void Lock();
    void Unlock();

    // Paused, the device asks for nothing: the source's clock stands still and
    // its sound stops; unpaused, both go on where they were.
    void Pause(bool paused);
    bool paused() const { return paused_; }

    // True once the device has gone away (unplugged, its sound server ended):
    // the fill runs no more. Close it and keep the source's time another way.
    bool lost() const;

    // Source samples taken per device sample become the nominal ratio times
    // `factor` (within 1 +- Resampler::MaxSpeedTrim), to keep the source in
    // step with another clock. Takes effect at the device's next request.
    void SetSpeed(double factor) { speed_.store(factor); }

    // Moves the source's time at the device's next requests: `samples` > 0 are
    // made and thrown away (the music skips ahead), < 0 are held back (silence
    // while the source's time stands still). For a device that keeps no time.
    void Move(int64_t samples) {
        pending_move_.fetch_add(samples);
        source_samples_.fetch_add(uint64_t(samples));
    }

    // Source samples the fill has made so far, with the moves asked for.
    uint64_t source_samples() const { return source_samples_.load(); }

    uint32_t device_rate_hz() const { return device_rate_hz_; }
    // The device's buffer, in milliseconds.
    double buffer_ms() const { return buffer_ms_; }

    // Stops the device; the fill never runs again.
    void Close();

    bool is_open() const { return device_ != 0; }

private:
    static void Callback(void* self, uint8_t* stream, int bytes);
    void Play(int16_t* out, size_t frames);
    void FillSource(int16_t* out, size_t count);

    uint32_t device_ = 0;  // SDL_AudioDeviceID
    Fill fill_;
    std::unique_ptr<output::Resampler> resampler_;
    int channels_ = 1;
    uint32_t device_rate_hz_ = 0;
    double buffer_ms_ = 0;
    bool paused_ = false;
    std::vector<int16_t> mono_;
    std::atomic<double> speed_{1.0};
    double applied_speed_ = 1.0;  // the audio thread's own copy
    std::atomic<uint64_t> source_samples_{0};
    std::atomic<int64_t> pending_move_{0};
    std::vector<int16_t> skipped_;  // where skipped samples go
};

}  // namespace front
