// Writes the module target's seeds of large modules into a folder: libFuzzer
// grows its inputs slowly from small seeds, so modules near the size limit are
// given to it. "all_orders": all 50 positions, each a pattern of its own;
// "largest": as many whole patterns as 64 KB holds, the order list jumping
// among them; "exactly_64k": the largest size taken, its last pattern cut
// short; "past_64k": one byte more, refused. Every cell is a note, a release,
// an instrument change or an effect, chosen by a fixed pseudo-random sequence.
// Run by hand when the seeds should change: make_module_seeds FOLDER.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "app/module_file.h"
#include "base/atomic_file.h"
#include "hw/fm/module_layout.h"

namespace {

struct Sequence {
    uint32_t state;
    uint32_t Next(uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    }
};

void FillInstruments(std::vector<uint8_t>& module, Sequence& random) {
    for (size_t i = 0; i < fm::OrderListOffset; ++i) module[i] = uint8_t(random.Next(256));
}

void FillPatterns(std::vector<uint8_t>& module, Sequence& random) {
    static const uint8_t Effects[] = {fm::EffectBreak,         fm::EffectSlideUp,        fm::EffectSlideDown,
                                      fm::EffectCarrierLevel,  fm::EffectModulatorLevel, fm::EffectLevels,
                                      fm::EffectSpeed};
    for (size_t at = fm::PatternsOffset; at + 1 < module.size(); at += fm::CellBytes) {
        uint8_t& note = module[at];
        uint8_t& effect = module[at + 1];
        switch (random.Next(8)) {
            case 0: note = fm::NoteRelease; break;
            case 1: note = fm::NoteSilence; break;
            case 2:
                note = fm::NoteInstrument;
                effect = uint8_t(random.Next(fm::InstrumentCount));
                continue;
            case 3: case 4: note = uint8_t(fm::NoteFirst + random.Next(fm::NoteLast - fm::NoteFirst + 1)); break;
            default: note = fm::NoteNone; break;
        }
        // Breaks are rare, so that most patterns play to their end.
        const uint8_t kind = Effects[random.Next(sizeof Effects)];
        effect = random.Next(4) == 0 && (kind != fm::EffectBreak || random.Next(16) == 0)
                     ? uint8_t(kind | random.Next(16))
                     : 0;
    }
}

std::vector<uint8_t> Module(size_t patterns, size_t size, uint32_t seed, bool jumps) {
    std::vector<uint8_t> module(size, 0);
    Sequence random{seed};
    FillInstruments(module, random);
    for (uint8_t position = 0; position < fm::PositionCount - 1; ++position)
        module[fm::OrderListOffset + position] = uint8_t(position * 7 % patterns);
    if (jumps) {
        // A few positions go on elsewhere, one back to the start.
        module[fm::OrderListOffset + 20] = uint8_t(fm::OrderJumpBase + 30);
        module[fm::OrderListOffset + 40] = uint8_t(fm::OrderJumpBase + 10);
        module[fm::OrderListOffset + 45] = fm::OrderRestart;
    }
    module[fm::OrderListOffset + fm::PositionCount - 1] = fm::OrderRestart;
    FillPatterns(module, random);
    return module;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    base::Status written = base::WriteWholeFile(path, std::span<const uint8_t>(bytes));
    if (!written) std::fprintf(stderr, "make_module_seeds: %s\n", written.problem().c_str());
    return written.ok();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_module_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const size_t whole = (app::ModuleMaxBytes - fm::PatternsOffset) / fm::PatternBytes;
    struct {
        const char* name;
        size_t patterns;
        size_t size;
        bool jumps;
    } const seeds[] = {
        {"all_orders", fm::PositionCount - 1, fm::PatternsOffset + (fm::PositionCount - 1) * fm::PatternBytes, false},
        {"largest", whole, fm::PatternsOffset + whole * fm::PatternBytes, true},
        {"exactly_64k", whole + 1, app::ModuleMaxBytes, true},
        {"past_64k", whole + 1, app::ModuleMaxBytes + 1, false},
    };
    uint32_t seed = 1;
    for (const auto& s : seeds) {
        if (!Write(folder + "/" + s.name, Module(s.patterns, s.size, seed++, s.jumps))) return 1;
        std::printf("%s: %zu bytes, %zu patterns\n", s.name, s.size, s.patterns);
    }
    return 0;
}
