// The OPL2 emulators this build can put on the FM card, one row each, the
// default first. The host build's rows are Debian's libadplug chips
// (adplug_emulators.cpp), the web build's is DOSBox's DBOPL (hw/web/); --help,
// the options' checks, the tests and the benchmarks all read this table.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "hw/model/fm/opl_chip.h"

namespace hw::model {

struct OplEmulator {
    std::string_view name;   // as --opl takes it
    std::string_view model;  // what it models, for help texts
    std::unique_ptr<OplChip> (*make)(uint32_t sample_rate_hz);
};

// This build's emulators, the default first (defined by the build's table).
std::span<const OplEmulator> OplEmulators();

const OplEmulator& DefaultOplEmulator();

// The emulator called `name`; null for a name the table lacks.
const OplEmulator* FindOplEmulator(std::string_view name);

// The names as one line for help and error texts: "nuked, satoh, woody, ken".
std::string OplEmulatorList();

}  // namespace hw::model
