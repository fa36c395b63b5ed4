// Writes the unpacker target's seed inputs into a folder: the stored font block,
// and blocks the plain target's mutations do not reach: streams long enough to
// assign every Dictionary index, made by the packer from bytes that repeat just
// enough. An input is the output area's size (16 bits, little-endian), then the
// block. Run by hand when the seeds should change: make_unpack_seeds FOLDER.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "sphereintro/packed_font.h"
#include "tools/fontpack/lzw_packer.h"

namespace {

std::vector<uint8_t> Input(uint16_t output_size, const uint8_t* block, size_t size) {
    std::vector<uint8_t> input{uint8_t(output_size & 0xFF), uint8_t(output_size >> 8)};
    input.insert(input.end(), block, block + size);
    return input;
}

// Bytes from a small alphabet, in a fixed pseudo-random order (a 32-bit LCG).
std::vector<uint8_t> Repetitive(size_t size, uint32_t alphabet, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t('a' + (seed >> 24) % alphabet);
    }
    return bytes;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    base::Status written = base::WriteWholeFile(path, std::span<const uint8_t>(bytes));
    if (!written) std::fprintf(stderr, "make_unpack_seeds: %s\n", written.problem().c_str());
    return written.ok();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_unpack_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const uint16_t font_size = uint16_t(PackedBlock[0] | PackedBlock[1] << 8);
    if (!Write(folder + "/font", Input(font_size, PackedBlock, PackedBlockSize))) return 1;
    struct {
        const char* name;
        size_t size;
        uint32_t alphabet;
    } const seeds[] = {{"dictionary_full", 65000, 4}, {"dictionary_full_wide", 40000, 16}};
    for (const auto& seed : seeds) {
        base::Result<tools::PackedBlockData> packed = tools::PackBlock(Repetitive(seed.size, seed.alphabet, 1));
        if (!packed) {
            std::fprintf(stderr, "make_unpack_seeds: %s\n", packed.problem().c_str());
            return 1;
        }
        std::printf("%s: %d entries assigned, last %d, %d bytes\n", seed.name, packed->figures.entries_assigned,
                    packed->figures.last_entry, packed->figures.block_bytes);
        if (!Write(folder + "/" + seed.name, Input(uint16_t(seed.size), packed->bytes.data(), packed->bytes.size())))
            return 1;
    }
    return 0;
}
