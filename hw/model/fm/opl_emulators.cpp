#include "hw/model/fm/opl_emulators.h"

#include <algorithm>

namespace hw::model {

namespace {

// The registers go nowhere and the output is silence.
class SilentChip : public OplChip {
public:
    void Write(uint16_t, uint8_t) override {}
    void Render(int16_t* out, size_t count) override { std::fill_n(out, count, int16_t(0)); }
};

}  // namespace

std::unique_ptr<OplChip> MakeSilentChip() { return std::make_unique<SilentChip>(); }

const OplEmulator& DefaultOplEmulator() { return OplEmulators().front(); }

const OplEmulator* FindOplEmulator(std::string_view name) {
    for (const OplEmulator& emulator : OplEmulators())
        if (emulator.name == name) return &emulator;
    return nullptr;
}

std::string OplEmulatorList() {
    std::string list;
    for (const OplEmulator& emulator : OplEmulators()) {
        if (!list.empty()) list += ", ";
        list += emulator.name;
    }
    return list;
}

}  // namespace hw::model
