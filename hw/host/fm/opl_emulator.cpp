#include "hw/host/fm/opl_emulator.h"

#include <adplug/emuopl.h>
#include <adplug/kemuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/wemuopl.h>

namespace host {

namespace {
// Largest block asked of the OPL3 model at once, in samples.
constexpr size_t MaxStereoBlock = 1024;
}  // namespace

OplEmulator::OplEmulator(std::unique_ptr<Copl> chip, bool stereo) : chip_(std::move(chip)), stereo_(stereo) {
    chip_->init();
    if (stereo_) pairs_.resize(2 * MaxStereoBlock);
}

OplEmulator::~OplEmulator() = default;

void OplEmulator::Write(uint16_t reg, uint8_t value) { chip_->write(reg, value); }

void OplEmulator::Render(int16_t* out, size_t count) {
    if (!stereo_) {
        chip_->update(out, static_cast<int>(count));
        return;
    }
    // The OPL3 sends the left and right sums out one after the other within a
    // sample period; an OPL2 has one output, which is the left sum here (with the
    // OPL3 mode bit clear, both sums carry every channel).
    while (count > 0) {
        size_t block = count < MaxStereoBlock ? count : MaxStereoBlock;
        chip_->update(pairs_.data(), static_cast<int>(block));
        for (size_t i = 0; i < block; ++i) out[i] = pairs_[2 * i];
        out += block;
        count -= block;
    }
}

const std::vector<std::string>& OplEmulatorNames() {
    static const std::vector<std::string> names{"nuked", "satoh", "woody", "ken"};
    return names;
}

std::unique_ptr<OplEmulator> MakeOplEmulator(std::string_view name, uint32_t sample_rate_hz) {
    const int rate = static_cast<int>(sample_rate_hz);
    std::unique_ptr<Copl> chip;
    bool stereo = false;
    if (name == "nuked") {
        chip = std::make_unique<CNemuopl>(rate);
        stereo = true;
    } else if (name == "satoh") {
        chip = std::make_unique<CEmuopl>(rate, true, false);
    } else if (name == "woody") {
        chip = std::make_unique<CWemuopl>(rate, true, false);
    } else if (name == "ken") {
        chip = std::make_unique<CKemuopl>(rate, true, false);
    } else {
        return nullptr;
    }
    return std::unique_ptr<OplEmulator>(new OplEmulator(std::move(chip), stereo));
}

}  // namespace host
