// The sound device: SDL2 asks for mono 16-bit samples at the card's rate from its
// own thread, and SDL converts them to whatever the device plays. SDL's types stay
// in this presenter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace host {

class SdlAudio {
public:
    // Fills `count` samples; runs on SDL's audio thread with the device locked.
    using Fill = std::function<void(int16_t* out, size_t count)>;

    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default device and starts it; false with a one-line reason when
    // there is no sound device.
    bool Open(uint32_t sample_rate_hz, Fill fill, std::string* error);

    // While locked the fill does not run: the main thread may touch what it uses.
    void Lock();
    void Unlock();

    // A paused device plays silence and does not call the fill.
    void Pause(bool paused);

    // Stops the device; the fill never runs again.
    void Close();

    bool is_open() const { return device_ != 0; }

private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;  // SDL_AudioDeviceID
    Fill fill_;
};

}  // namespace host
