// Builds small song modules for the tests: instruments, order list and cells
// set one by one, everything else zero, sized to hold the patterns asked for.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hw/fm/module_layout.h"

namespace fmtest {

using Instrument = std::array<uint8_t, fm::InstrumentBytes>;

class ModuleBuilder {
public:
    static constexpr size_t OrderOffset = fm::OrderListOffset;
    static constexpr size_t PatternOffset = fm::PatternsOffset;
    static constexpr size_t PatternSize = fm::PatternBytes;

    // An order list of the given entries; the rest of the 51 stay 00h.
    explicit ModuleBuilder(std::vector<uint8_t> order = {0x00, 0xFF}, int patterns = 1)
        : bytes_(PatternOffset + PatternSize * patterns, 0) {
        for (size_t i = 0; i < order.size(); ++i) bytes_[OrderOffset + i] = order[i];
    }

    ModuleBuilder& SetInstrument(int n, const Instrument& ins) {
        for (int i = 0; i < fm::InstrumentBytes; ++i) bytes_[fm::InstrumentBytes * n + i] = ins[i];
        return *this;
    }
    ModuleBuilder& SetOrder(int position, uint8_t entry) {
        bytes_[OrderOffset + position] = entry;
        return *this;
    }
    ModuleBuilder& SetCell(int pattern, int row, int channel, uint8_t note, uint8_t effect) {
        size_t at = PatternOffset + PatternSize * pattern + fm::RowBytes * row + fm::CellBytes * channel;
        bytes_[at] = note;
        bytes_[at + 1] = effect;
        return *this;
    }
    // Cuts (or pads with zeros) the module to exactly n bytes.
    ModuleBuilder& Resize(size_t n) {
        bytes_.resize(n, 0);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Operator offsets of channel c's modulator; the carrier is 3 higher.
inline uint16_t ModulatorOf(int c) {
    static constexpr uint8_t offsets[9] = {0, 1, 2, 8, 9, 10, 16, 17, 18};
    return offsets[c];
}
inline uint16_t CarrierOf(int c) { return ModulatorOf(c) + 3; }

}  // namespace fmtest
