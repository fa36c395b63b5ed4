// The host build's OPL2 emulators: the chips Debian's libadplug ships, each by
// the name Debian's command-line player gives it.
#include <adplug/emuopl.h>
#include <adplug/kemuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/wemuopl.h>

#include <array>
#include <vector>

#include "hw/model/fm/opl_emulators.h"

namespace hw::model {

namespace {

// A libadplug chip that renders one mono channel.
template <typename Chip>
class MonoChip : public OplChip {
public:
    explicit MonoChip(uint32_t rate_hz) : chip_(int(rate_hz), true, false) { chip_.init(); }
    void Write(uint16_t reg, uint8_t value) override { chip_.write(reg, value); }
    void Render(int16_t* out, size_t count) override { chip_.update(out, int(count)); }

private:
    Chip chip_;
};

// The OPL3 model sends the left and right sums out one after the other within
// a sample period; an OPL2 has one output, which is the left sum here (with the
// OPL3 mode bit clear, both sums carry every channel).
class Opl3AsOpl2 : public OplChip {
public:
    explicit Opl3AsOpl2(uint32_t rate_hz) : chip_(int(rate_hz)) {
        chip_.init();
        pairs_.resize(2 * MaxBlock);
    }
    void Write(uint16_t reg, uint8_t value) override { chip_.write(reg, value); }
    void Render(int16_t* out, size_t count) override {
        while (count > 0) {
            size_t block = count < MaxBlock ? count : MaxBlock;
            chip_.update(pairs_.data(), int(block));
            for (size_t i = 0; i < block; ++i) out[i] = pairs_[2 * i];
            out += block;
            count -= block;
        }
    }

private:
    static constexpr size_t MaxBlock = 1024;  // samples asked of the chip at once
    CNemuopl chip_;
    std::vector<int16_t> pairs_;
};

template <typename Chip>
std::unique_ptr<OplChip> Make(uint32_t rate_hz) {
    return std::make_unique<Chip>(rate_hz);
}

constexpr std::array<OplEmulator, 4> Table{{
    {"nuked", "a cycle-accurate model of the YMF262 (OPL3), its OPL3 mode bit clear", Make<Opl3AsOpl2>},
    {"satoh", "the YM3812 model from Tatsuyuki Satoh's fmopl", Make<MonoChip<CEmuopl>>},
    {"woody", "the DOSBox OPL model", Make<MonoChip<CWemuopl>>},
    {"ken", "Ken Silverman's AdLib emulator", Make<MonoChip<CKemuopl>>},
}};

}  // namespace

std::span<const OplEmulator> OplEmulators() { return Table; }

}  // namespace hw::model
