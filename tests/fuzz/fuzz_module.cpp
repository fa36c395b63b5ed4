// libFuzzer entry: any bytes as a song module file, read by the loader the
// programs use and, when it takes them, played for a few thousand timer ticks.
// The module is held in a buffer of its exact size, so the address sanitizer
// sees any read past its end; every register write must name a register an
// OPL2 has.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/module_file.h"
#include "hw/fm/hsc_player.h"
#include "hw/fm/opl_sink.h"

namespace {

// A little over two minutes of music at 18.2 ticks a second.
constexpr int TicksPlayed = 2500;

// The operator registers of one bank: three groups of six slots, 8 apart.
bool IsOperatorSlot(uint16_t offset) { return offset < 0x16 && offset % 8 < 6; }

bool IsOpl2Register(uint16_t reg) {
    if (reg == 0x01 || reg == 0x08 || reg == 0xBD) return true;
    for (uint16_t base : {0x20, 0x40, 0x60, 0x80, 0xE0})
        if (reg >= base && reg < base + 0x20) return IsOperatorSlot(uint16_t(reg - base));
    for (uint16_t base : {0xA0, 0xB0, 0xC0})
        if (reg >= base && reg < base + 0x10) return reg - base < 9;
    return false;
}

// The file every input is written to, in a folder of this process's own.
struct ScratchFile {
    std::string folder;
    std::string path;
    ScratchFile() {
        const char* tmp = std::getenv("TMPDIR");
        folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fuzz_module.XXXXXX";
        if (::mkdtemp(folder.data()) == nullptr) std::abort();
        path = folder + "/song.hsc";
    }
    ~ScratchFile() {
        ::unlink(path.c_str());
        ::rmdir(folder.c_str());
    }
};

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
}

}  // namespace

void fm::OplWrite(uint16_t reg, uint8_t) {
    if (!IsOpl2Register(reg)) {
        std::fprintf(stderr, "register write to %03X, which an OPL2 does not have\n", reg);
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScratchFile scratch;
    WriteFile(scratch.path, data, size);
    base::Result<std::vector<uint8_t>> read = app::LoadModuleFile(scratch.path);
    if (!read) {
        // Refused: with one line that names the file.
        const std::string& problem = read.problem();
        if (problem.find('\n') != std::string::npos || problem.find(scratch.path) == std::string::npos) std::abort();
        return 0;
    }
    const std::vector<uint8_t>& loaded = *read;
    const uint16_t length = app::ModuleLength(loaded);
    std::unique_ptr<uint8_t[]> module(new uint8_t[length]);
    std::copy(loaded.begin(), loaded.begin() + length, module.get());
    fm::PlayerStart(module.get(), length);
    // The loader takes only modules the player starts.
    if (!fm::PlayerActive()) std::abort();
    for (int tick = 0; tick < TicksPlayed; ++tick) fm::PlayerTick();
    fm::PlayerStop();
    return 0;
}
