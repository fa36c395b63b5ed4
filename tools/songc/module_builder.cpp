#include "tools/songc/module_builder.h"

#include <algorithm>

namespace tools::songc {
namespace {

uint8_t FlagsAndMultiple(const Operator& op) {
    return uint8_t((op.tremolo << 7) | (op.vibrato << 6) | (op.sustained << 5) | (op.key_scale_rate << 4) |
                   op.multiple_code);
}

// The player sends a level byte's top two bits to the chip as (4 - stored) mod 4,
// so the stored form of a key-scale field is the same mapping (it is its own inverse).
uint8_t Level(const Operator& op, bool player_swaps_key_scale) {
    uint8_t key_scale = player_swaps_key_scale ? uint8_t((4 - op.key_scale_code) & 3) : op.key_scale_code;
    return uint8_t((key_scale << 6) | op.attenuation);
}

}  // namespace

std::array<uint8_t, fm::InstrumentBytes> InstrumentRecord(const Instrument& in) {
    const Operator& c = in.carrier;
    const Operator& m = in.modulator;
    std::array<uint8_t, fm::InstrumentBytes> record{};
    record[fm::InsCarrierChar] = FlagsAndMultiple(c);
    record[fm::InsModulatorChar] = FlagsAndMultiple(m);
    record[fm::InsCarrierLevel] = Level(c, true);
    // The modulator's level is swapped only when it sounds on its own.
    record[fm::InsModulatorLevel] = Level(m, in.additive);
    record[fm::InsCarrierAttack] = uint8_t((c.attack << 4) | c.decay);
    record[fm::InsModulatorAttack] = uint8_t((m.attack << 4) | m.decay);
    record[fm::InsCarrierSustain] = uint8_t((c.sustain_level << 4) | c.release);
    record[fm::InsModulatorSustain] = uint8_t((m.sustain_level << 4) | m.release);
    record[fm::InsConnection] = uint8_t((in.feedback << 1) | (in.additive ? 1 : 0));
    record[fm::InsCarrierWave] = c.waveform;
    record[fm::InsModulatorWave] = m.waveform;
    record[fm::InsFineTune] = uint8_t(in.fine_tune << 4);
    return record;
}

std::vector<uint8_t> BuildModule(const Score& score) {
    int highest = -1;
    for (const auto& entry : score.order)
        if (entry.value < fm::OrderJumpBase) highest = std::max(highest, int(entry.value));

    std::vector<uint8_t> module(fm::PatternsOffset + fm::PatternBytes * (highest + 1), 0);
    for (const auto& [number, instrument] : score.instruments) {
        auto record = InstrumentRecord(instrument);
        std::copy(record.begin(), record.end(), module.begin() + number * fm::InstrumentBytes);
    }
    for (size_t pos = 0; pos < score.order.size(); ++pos) module[fm::OrderListOffset + pos] = score.order[pos].value;
    for (const auto& [number, pattern] : score.patterns) {
        if (number > highest) continue;
        size_t at = fm::PatternsOffset + size_t(fm::PatternBytes) * number;
        for (const auto& row : pattern.rows)
            for (const auto& cell : row) {
                module[at++] = cell.note;
                module[at++] = cell.effect;
            }
    }
    return module;
}

}  // namespace tools::songc
