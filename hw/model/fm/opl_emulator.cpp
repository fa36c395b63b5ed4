#include "hw/model/fm/opl_emulator.h"

#include <algorithm>

#include <adplug/emuopl.h>
#include <adplug/kemuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/wemuopl.h>

namespace hw::model {

namespace {

// Largest block asked of the OPL3 model at once, in samples.
constexpr size_t MaxStereoBlock = 1024;

// The emulators by name, the default first.
struct Emulator {
    const char* name;
    std::unique_ptr<Copl> (*make)(int rate_hz);
    bool stereo;  // renders left/right pairs
};
const Emulator Emulators[] = {
    {"nuked", [](int rate_hz) -> std::unique_ptr<Copl> { return std::make_unique<CNemuopl>(rate_hz); }, true},
    {"satoh", [](int rate_hz) -> std::unique_ptr<Copl> { return std::make_unique<CEmuopl>(rate_hz, true, false); },
     false},
    {"woody", [](int rate_hz) -> std::unique_ptr<Copl> { return std::make_unique<CWemuopl>(rate_hz, true, false); },
     false},
    {"ken", [](int rate_hz) -> std::unique_ptr<Copl> { return std::make_unique<CKemuopl>(rate_hz, true, false); },
     false},
};

// The registers go nowhere and the output is silence.
class SilentChip : public Copl {
public:
    void write(int, int) override {}
    void init() override {}
    void update(short* buf, int samples) override { std::fill_n(buf, samples, short(0)); }
};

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
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Emulator& emulator : Emulators) list.push_back(emulator.name);
        return list;
    }();
    return names;
}

std::string OplEmulatorList() {
    std::string list;
    for (const std::string& name : OplEmulatorNames()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

std::unique_ptr<OplEmulator> MakeOplEmulator(std::string_view name, uint32_t sample_rate_hz) {
    for (const Emulator& emulator : Emulators) {
        if (name != emulator.name) continue;
        std::unique_ptr<Copl> chip = emulator.make(static_cast<int>(sample_rate_hz));
        return std::unique_ptr<OplEmulator>(new OplEmulator(std::move(chip), emulator.stereo));
    }
    return nullptr;
}

std::unique_ptr<OplEmulator> MakeSilentOpl() {
    return std::unique_ptr<OplEmulator>(new OplEmulator(std::make_unique<SilentChip>(), false));
}

}  // namespace hw::model
