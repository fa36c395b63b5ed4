// Where a live run's sound plays: a device that asks for samples from a thread
// of its own, at its own pace. The FM card is handed one (card_sound.h); SDL's
// is front/sdl/sdl_audio.h, and a test may bring another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "base/status.h"

namespace front {

class SoundDevice {
public:
    // Fills `count` samples at the source's rate; runs on the device's thread.
    using Fill = std::function<void(int16_t* out, size_t count)>;

    virtual ~SoundDevice() = default;

    // Opens the device and starts it (or leaves it paused, for Pause(false) to
    // start); a failure when there is no sound device.
    virtual base::Status Open(uint32_t source_rate_hz, Fill fill, bool start) = 0;
    // Stops the device; the fill never runs again.
    virtual void Close() = 0;
    virtual bool is_open() const = 0;

    // Paused, the device asks for nothing: the source's clock stands still and
    // its sound stops; unpaused, both go on where they were.
    virtual void Pause(bool paused) = 0;

    // True once the device has gone away (unplugged, its sound server ended):
    // the fill runs no more. Close it and keep the source's time another way.
    virtual bool lost() const = 0;

    // Source samples taken per device sample become the nominal ratio times
    // `factor` (within a fraction of a per cent), to keep the source in step
    // with another clock; from the device's next request.
    virtual void SetSpeed(double factor) = 0;

    // Moves the source's time at the device's next requests: `samples` > 0 are
    // made and thrown away (the music skips ahead), < 0 are held back (silence
    // while the source's time stands still). For a device that keeps no time.
    virtual void Move(int64_t samples) = 0;

    // Source samples the fill has made so far, with the moves asked for.
    virtual uint64_t source_samples() const = 0;

    // What the device holds before it plays: its buffer and its converter's look-ahead, in source samples.
    virtual double lead_samples() const = 0;
};

}  // namespace front
