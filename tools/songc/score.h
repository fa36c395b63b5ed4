// A song score as read from its text: instruments with the OPL2 operator
// settings spelled out, patterns of 64 rows by 9 channels, and the order list.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hw/fm/module_layout.h"

namespace tools::songc {

// One OPL2 operator's settings, in the chip's own units.
struct Operator {
    bool tremolo = false;
    bool vibrato = false;
    bool sustained = false;  // EG type: hold at the sustain level while keyed
    bool key_scale_rate = false;
    uint8_t multiple_code = 1;   // register code 0-15 (0 means x0.5)
    uint8_t attack = 0;          // 0-15
    uint8_t decay = 0;           // 0-15
    uint8_t sustain_level = 0;   // 0-15, 3 dB a step below full
    uint8_t release = 0;         // 0-15
    uint8_t attenuation = 0;     // 0-63, 0.75 dB a step
    uint8_t key_scale_code = 0;  // the chip's KSL field: 0 none, 1 3 dB, 2 1.5 dB, 3 6 dB an octave
    uint8_t waveform = 0;        // 0 sine, 1 half sine, 2 absolute sine, 3 pulsed sine
};

struct Instrument {
    int line = 0;
    std::string name;
    Operator carrier;
    Operator modulator;
    uint8_t feedback = 0;   // 0-7
    bool additive = false;  // connection bit: both operators sound
    uint8_t fine_tune = 0;  // 0-15, added to the F-number's low byte
};

// A pattern cell as the module stores it: note byte, effect byte.
struct Cell {
    uint8_t note = 0;
    uint8_t effect = 0;
};

struct Pattern {
    int line = 0;
    std::string name;
    std::array<std::array<Cell, fm::ChannelCount>, fm::RowsPerPattern> rows{};
};

struct OrderEntry {
    int line = 0;
    uint8_t value = 0;  // as stored: pattern 00h-7Fh, jump 80h-B0h, FFh restart
};

struct Score {
    std::map<int, Instrument> instruments;
    std::map<int, Pattern> patterns;
    std::vector<OrderEntry> order;
    int order_line = 0;
};

}  // namespace tools::songc
