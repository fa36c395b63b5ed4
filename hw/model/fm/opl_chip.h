// The OPL2 chip on the FM card, as an emulator models it: register writes in,
// samples out at the rate it was made for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace hw::model {

class OplChip {
public:
    virtual ~OplChip() = default;

    // One write of register `reg` (000h-0F5h) with `value`.
    virtual void Write(uint16_t reg, uint8_t value) = 0;

    // The chip's next `count` output samples, mono, 16-bit.
    virtual void Render(int16_t* out, size_t count) = 0;
};

// A chip that takes every write and sounds nothing, at no cost: for a register
// log that nobody hears.
std::unique_ptr<OplChip> MakeSilentChip();

}  // namespace hw::model
