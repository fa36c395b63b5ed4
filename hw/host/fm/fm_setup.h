// The FM card of the modelled PC: an OPL2 chip emulator, ticked by the system
// timer (1193182 / 65536 Hz) counted in samples of its own output.
#pragma once

#include <string>
#include <vector>

namespace host {

struct FmOptions {
    bool card_present = true;       // false: DetectCard finds no card (--no-sound)
    std::string emulator;           // one of FmEmulatorNames(); empty: the default
    std::string wav_path;           // what the card played, as 16-bit PCM WAV
    std::string opl_log_path;       // every register write as "TICK REG VAL"
    bool realtime_audio = false;    // play on the sound device, ticked by its callback
};

// The emulator names --opl accepts, the default first.
std::vector<std::string> FmEmulatorNames();

// A one-line problem with the options (unknown emulator, unwritable path), or "".
std::string CheckFmOptions(const FmOptions& options);

// Builds the card and hooks it into the run: headless, the card's time follows
// the display frames; with realtime audio, the sound device's callback drives it.
void InstallFmCard(const FmOptions& options);

}  // namespace host
