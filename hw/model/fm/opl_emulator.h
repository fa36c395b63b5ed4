// The OPL2 chip of the FM card, as one of the emulators Debian's libadplug ships.
// Each is chosen by the name Debian's command-line player gives it:
//   nuked  a cycle-accurate model of the YMF262 (OPL3); with its OPL3 mode bit
//          clear it behaves as the OPL2 it is compatible with
//   satoh  the YM3812 model from Tatsuyuki Satoh's fmopl
//   woody  the DOSBox OPL model
//   ken    Ken Silverman's AdLib emulator
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Copl;

namespace hw::model {

class OplEmulator {
public:
    ~OplEmulator();

    // One write of register `reg` (000h-0F5h) with `value`.
    void Write(uint16_t reg, uint8_t value);

    // The chip's next `count` output samples, mono, 16-bit.
    void Render(int16_t* out, size_t count);

private:
    friend std::unique_ptr<OplEmulator> MakeOplEmulator(std::string_view, uint32_t);
    friend std::unique_ptr<OplEmulator> MakeSilentOpl();
    OplEmulator(std::unique_ptr<Copl> chip, bool stereo);

    std::unique_ptr<Copl> chip_;
    bool stereo_;                 // the OPL3 model always renders left/right pairs
    std::vector<int16_t> pairs_;  // its output before the left channel is taken
};

// The names MakeOplEmulator knows, the default first.
const std::vector<std::string>& OplEmulatorNames();

// The same names as one line for help and error texts: "nuked, satoh, woody, ken".
std::string OplEmulatorList();

// The emulator called `name`, rendering at `sample_rate_hz`; nullptr for an unknown name.
std::unique_ptr<OplEmulator> MakeOplEmulator(std::string_view name, uint32_t sample_rate_hz);

// A chip that takes every write and sounds nothing, at no cost: for a register
// log that nobody hears.
std::unique_ptr<OplEmulator> MakeSilentOpl();

}  // namespace hw::model
