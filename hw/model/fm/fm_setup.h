// The FM card of the modelled PC: an OPL2 chip emulator, ticked by the system
// timer (1193182 / 65536 Hz) counted in samples of its own output.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hw/model/virtual_clock.h"

namespace hw::model {

struct FmOptions {
    bool card_present = true;     // false: DetectCard finds no card (--no-sound)
    std::string emulator;         // one of OplEmulatorNames(); empty: the default
    std::string wav_path;         // what the card played, as 16-bit PCM WAV
    uint32_t wav_rate_hz = 0;     // the WAV's rate; 0: the card's own 49716 Hz
    std::string opl_log_path;     // every register write as "TICK REG VAL"
    bool realtime_audio = false;  // play on the sound device, ticked by its callback
    // Non-empty: StartSong plays this module instead of the one the program hands
    // it (--song; read it with LoadModuleFile of app/module_file.h).
    std::vector<uint8_t> song;
    // Headless, the card's time follows the display frames of this mode.
    FramePeriod frame_period = TextFrame;
    // Also given every sample the card plays (a video recording), on the thread that renders it.
    std::function<void(const int16_t* samples, size_t count)> sample_sink;
};

// Whether the options can be installed; false with a one-line problem (unknown
// emulator, unwritable path).
bool CheckFmOptions(const FmOptions& options, std::string* error);

// Builds the card and hooks it into the run: headless, the card's time follows
// the display frames (at retrace n it has played up to the start of frame n; at
// the end of the run, up to the end of the last frame); with realtime audio, the
// sound device's callback drives it. Without a sound device a warning goes to
// stderr and the card plays silently, its time following the frames. The WAV and
// the log are put in place when the run ends. Call it once; false with a one-line
// problem (the options' or a file's) when the card cannot be installed.
bool InstallFmCard(const FmOptions& options, std::string* error);

// Pause: the sound device asks for nothing, so the card's clock and its music
// stand still until unpaused (the frames, which the window holds, keep the
// card's time headless). Nothing without a sound device.
void PauseMusic(bool paused);

}  // namespace hw::model
