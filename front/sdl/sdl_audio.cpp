#include "front/sdl/sdl_audio.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>

#include "front/sdl/sdl_library.h"

namespace front {

namespace {
// Used when SDL cannot say what the device plays best.
constexpr int FallbackRateHz = 48000;
// The device's buffer: the largest multiple of 256 samples within 19 ms (768 at
// 44100 and 48000 Hz: 17.4 and 16 ms). Each buffer the device asks for wakes the
// card's emulator, and a CPU is slower for a while after each wake, so fewer,
// larger requests cost less; what a key does to the music (the card's key stops
// it) is heard within two buffers and the 0.3 ms the converter reads ahead.
constexpr int MaxBufferMs = 19;
constexpr Uint16 BufferStep = 256;

Uint16 BufferSamples(int rate_hz) {
    Uint16 samples = BufferStep;
    while (uint64_t(samples + BufferStep) * 1000 <= uint64_t(rate_hz) * MaxBufferMs)
        samples = Uint16(samples + BufferStep);
    return samples;
}

int DeviceRateHz() {
    SDL_AudioSpec preferred{};
    if (Sdl().GetDefaultAudioInfo(nullptr, &preferred, 0) == 0 && preferred.freq > 0) return preferred.freq;
    return FallbackRateHz;
}

// The sound libraries SDL tries print their own complaints on stderr when a
// machine has no sound device; the one line we print says it instead.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

private:
    int saved_;
};
}  // namespace

SdlAudio::~SdlAudio() { Close(); }

base::Status SdlAudio::Open(uint32_t source_rate_hz, Fill fill, bool start) {
    Close();
    if (base::Status loaded = LoadSdl(); !loaded) return base::Failure("no sound device: " + loaded.problem());
    QuietStderr quiet;
    if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0)
        return base::Failure(std::string("no sound device: ") + Sdl().GetError());
    SDL_AudioSpec want{};
    want.freq = DeviceRateHz();
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = BufferSamples(want.freq);
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The device's rate and channel count are taken as they are: the resampler
    // meets the rate, and the mono signal goes to every channel.
    const int allowed = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
    SDL_AudioDeviceID device = Sdl().OpenAudioDevice(nullptr, 0, &want, &have, allowed);
    if (device == 0) {
        base::Status failure = base::Failure(std::string("no sound device: ") + Sdl().GetError());
        Sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return failure;
    }
    fill_ = std::move(fill);
    resampler_ = std::make_unique<output::DeviceResampler>(
        source_rate_hz, uint32_t(have.freq), [this](int16_t* out, size_t count) { FillSource(out, count); });
    device_ = device;
    source_rate_hz_ = source_rate_hz;
    channels_ = have.channels;
    device_rate_hz_ = uint32_t(have.freq);
    mono_.resize(have.samples);
    buffer_ms_ = 1000.0 * have.samples / have.freq;
    paused_ = !start;
    Sdl().PauseAudioDevice(device_, paused_ ? 1 : 0);
    return {};
}

void SdlAudio::Callback(void* self, uint8_t* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    size_t frames = size_t(bytes) / sizeof(int16_t) / size_t(audio->channels_);
    audio->Play(reinterpret_cast<int16_t*>(stream), frames);
}

void SdlAudio::Play(int16_t* out, size_t frames) {
    if (double speed = speed_.load(); speed != applied_speed_) {
        resampler_->SetSpeed(speed);
        applied_speed_ = speed;
    }
    if (mono_.size() < frames) mono_.resize(frames);
    resampler_->Pull(mono_.data(), frames);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels_; ++c) *out++ = mono_[i];
}

void SdlAudio::FillSource(int16_t* out, size_t count) {
    if (int64_t move = pending_move_.load(); move > 0) {
        skipped_.resize(count);
        for (int64_t left = move; left > 0; left -= int64_t(count))
            fill_(skipped_.data(), std::min(size_t(left), count));
        pending_move_.fetch_sub(move);
    } else if (move < 0) {
        size_t held = std::min(size_t(-move), count);
        std::fill(out, out + held, int16_t(0));
        pending_move_.fetch_add(int64_t(held));
        out += held;
        count -= held;
    }
    fill_(out, count);
    source_samples_.fetch_add(count);
}

void SdlAudio::Lock() {
    if (device_ != 0) Sdl().LockAudioDevice(device_);
}

void SdlAudio::Unlock() {
    if (device_ != 0) Sdl().UnlockAudioDevice(device_);
}

void SdlAudio::Pause(bool paused) {
    if (device_ == 0 || paused == paused_) return;
    paused_ = paused;
    Sdl().PauseAudioDevice(device_, paused ? 1 : 0);
}

bool SdlAudio::lost() const {
    return device_ != 0 && !paused_ && Sdl().GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

void SdlAudio::Close() {
    if (device_ == 0) return;
    Sdl().CloseAudioDevice(device_);
    device_ = 0;
    resampler_.reset();
    Sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace front
