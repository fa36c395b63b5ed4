#include "hw/host/present/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

namespace host {

namespace {
// About 20 ms at 49716 Hz: short enough to follow StartSong promptly.
constexpr Uint16 BufferSamples = 1024;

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

bool SdlAudio::Open(uint32_t sample_rate_hz, Fill fill, std::string* error) {
    Close();
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = std::string("no sound device: ") + SDL_GetError();
        return false;
    }
    fill_ = std::move(fill);
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(sample_rate_hz);
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = BufferSamples;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our rate and format to the device's.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        *error = std::string("no sound device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_ = device;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::Callback(void* self, uint8_t* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->fill_(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t));
}

void SdlAudio::Lock() {
    if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlAudio::Pause(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::Unlock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace host
