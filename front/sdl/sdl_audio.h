// The sound device: SDL2 plays at the device's own rate, and asks for samples
// from its own thread every 16-17 ms (768 samples); with what the converter reads
// ahead, the card renders 16-18 ms before it is played.
// The source renders mono 16-bit samples at its own rate (the FM card's
// 49716 Hz); output/device_resampler.h converts them to the device's rate, so
// that SDL's own converter never runs. SDL's types stay in this presenter.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "front/sound_device.h"
#include "output/device_resampler.h"

namespace front {

class SdlAudio : public SoundDevice {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    base::Status Open(uint32_t source_rate_hz, Fill fill, bool start = true) override;
    void Close() override;
    bool is_open() const override { return device_ != 0; }
    void Pause(bool paused) override;
    bool paused() const { return paused_; }
    bool lost() const override;
    void SetSpeed(double factor) override { speed_.store(factor); }
    void Move(int64_t samples) override {
        pending_move_.fetch_add(samples);
        source_samples_.fetch_add(uint64_t(samples));
    }
    uint64_t source_samples() const override { return source_samples_.load(); }
    double lead_samples() const override {
        return buffer_ms_ * source_rate_hz_ / 1000 + output::DeviceResampler::LookaheadInputSamples;
    }

    // While locked the fill does not run: the main thread may touch what it uses.
    void Lock();
    void Unlock();

    uint32_t device_rate_hz() const { return device_rate_hz_; }
    // The device's buffer, in milliseconds.
    double buffer_ms() const { return buffer_ms_; }

private:
    static void Callback(void* self, uint8_t* stream, int bytes);
    void Play(int16_t* out, size_t frames);
    void FillSource(int16_t* out, size_t count);

    uint32_t device_ = 0;  // SDL_AudioDeviceID
    Fill fill_;
    std::unique_ptr<output::DeviceResampler> resampler_;
    int channels_ = 1;
    uint32_t source_rate_hz_ = 0;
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
