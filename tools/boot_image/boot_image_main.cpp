// boot_image BOOT_SECTOR LOADER PROGRAM LABEL OUTPUT: a 1.44 MB floppy image that
// boots a PC into a .COM program. The boot sector comes first, then the loader
// and the program, each from a sector boundary; they are the reserved sectors of
// an empty FAT12 file system (two FATs, a root folder holding only the volume
// label), so the disk also reads as a valid, empty floppy. A build tool: on any
// problem it says what in one line and exits with 1, and the image is written
// whole or not at all.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/command_line.h"
#include "base/messages.h"
#include "base/status.h"

namespace {

constexpr size_t SectorBytes = 512;
constexpr size_t SectorsPerTrack = 18;
constexpr size_t Heads = 2;
constexpr size_t TotalSectors = 80 * Heads * SectorsPerTrack;  // 2880
constexpr size_t SectorsPerFat = 9;
constexpr size_t FatCount = 2;
constexpr size_t RootEntries = 224;  // 14 sectors of 32-byte entries
constexpr size_t RootSectors = RootEntries * 32 / SectorBytes;
constexpr uint8_t MediaDescriptor = 0xF0;  // a 3.5-inch 1.44 MB floppy
constexpr uint8_t VolumeLabelAttribute = 0x08;
constexpr size_t LabelBytes = 11;

// The boot sector's fields: the BIOS parameter block (03h-3Dh) and the count of
// sectors it loads (3Eh); the loader keeps its stack above 1000:F000h.
constexpr size_t PayloadCountOffset = 0x3E;
constexpr size_t LoadLimitBytes = 0xF000;

using Bytes = std::vector<uint8_t>;

base::Result<Bytes> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return base::Failure(path + ": cannot be read");
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void PutWord(Bytes& at, size_t offset, uint16_t value) {
    at[offset] = uint8_t(value);
    at[offset + 1] = uint8_t(value >> 8);
}

void PutLong(Bytes& at, size_t offset, uint32_t value) {
    PutWord(at, offset, uint16_t(value));
    PutWord(at, offset + 2, uint16_t(value >> 16));
}

void PutText(Bytes& at, size_t offset, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) at[offset + i] = i < text.size() ? uint8_t(text[i]) : ' ';
}

size_t SectorsFor(size_t bytes) { return (bytes + SectorBytes - 1) / SectorBytes; }

// A serial number made from the contents, so the same inputs give the same image.
uint32_t Serial(const Bytes& payload) {
    uint32_t hash = 2166136261u;
    for (uint8_t b : payload) hash = (hash ^ b) * 16777619u;
    return hash;
}

// A DOS 4 BIOS parameter block with the extended boot record, bytes 03h-3Dh.
void WriteParameterBlock(Bytes& sector, size_t reserved_sectors, uint32_t serial, const std::string& label) {
    PutText(sector, 0x03, "BBSADS", 8);
    PutWord(sector, 0x0B, SectorBytes);
    sector[0x0D] = 1;  // sectors a cluster
    PutWord(sector, 0x0E, uint16_t(reserved_sectors));
    sector[0x10] = FatCount;
    PutWord(sector, 0x11, RootEntries);
    PutWord(sector, 0x13, TotalSectors);
    sector[0x15] = MediaDescriptor;
    PutWord(sector, 0x16, SectorsPerFat);
    PutWord(sector, 0x18, SectorsPerTrack);
    PutWord(sector, 0x1A, Heads);
    PutLong(sector, 0x1C, 0);  // hidden sectors
    PutLong(sector, 0x20, 0);  // 0: the 16-bit count at 13h holds
    sector[0x24] = 0x00;       // drive number
    sector[0x26] = 0x29;       // the extended boot record follows
    PutLong(sector, 0x27, serial);
    PutText(sector, 0x2B, label, LabelBytes);
    PutText(sector, 0x36, "FAT12", 8);
}

base::Result<Bytes> Image(const Bytes& boot_sector, const Bytes& loader, const Bytes& program,
                          const std::string& label) {
    if (boot_sector.size() != SectorBytes || boot_sector[510] != 0x55 || boot_sector[511] != 0xAA)
        return base::Failure("the boot sector is not 512 bytes ending in 55h AAh");
    if (program.empty() || program.size() > 0xFF00 - 0x100) return base::Failure("the program is not a .COM image");
    Bytes payload(loader);
    payload.resize(SectorsFor(loader.size()) * SectorBytes);
    payload.insert(payload.end(), program.begin(), program.end());
    payload.resize(SectorsFor(payload.size()) * SectorBytes);
    if (payload.size() > LoadLimitBytes) return base::Failure("the loader and the program do not fit below 1000:F000h");
    size_t payload_sectors = payload.size() / SectorBytes;
    size_t reserved = 1 + payload_sectors;

    Bytes image(TotalSectors * SectorBytes, 0);
    std::copy(boot_sector.begin(), boot_sector.end(), image.begin());
    WriteParameterBlock(image, reserved, Serial(payload), label);
    PutWord(image, PayloadCountOffset, uint16_t(payload_sectors));
    std::copy(payload.begin(), payload.end(), image.begin() + SectorBytes);
    for (size_t fat = 0; fat < FatCount; ++fat) {
        size_t at = (reserved + fat * SectorsPerFat) * SectorBytes;
        image[at] = MediaDescriptor;  // clusters 0 and 1: the media byte, then all bits set
        image[at + 1] = 0xFF;
        image[at + 2] = 0xFF;
    }
    size_t root = (reserved + FatCount * SectorsPerFat) * SectorBytes;
    PutText(image, root, label, LabelBytes);
    image[root + 11] = VolumeLabelAttribute;
    if (reserved + FatCount * SectorsPerFat + RootSectors >= TotalSectors)
        return base::Failure("no room for the file system");
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes a 1.44 MB floppy image that boots a PC into a .COM program.", "boot_image"};
    std::string boot_sector_path, loader_path, program_path, label, output_path;
    app.add_option("BOOT_SECTOR", boot_sector_path, "the boot sector, 512 bytes")->required();
    app.add_option("LOADER", loader_path, "the loader, run at 1000:0000h")->required();
    app.add_option("PROGRAM", program_path, "the .COM program")->required();
    app.add_option("LABEL", label, "the volume label, 1 to 11 characters")
        ->required()
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return text.empty() || text.size() > LabelBytes ? "a volume label has 1 to 11 characters" : "";
            },
            ""));
    app.add_option("OUTPUT", output_path, "the image to write")->required();
    if (base::ParseOutcome parsed = base::ParseArguments(app, argc, argv); !parsed.run) return base::Conclude(parsed);
    base::SetProgramName(app.get_name());

    base::Result<Bytes> boot_sector = ReadWhole(boot_sector_path), loader = ReadWhole(loader_path),
                        program = ReadWhole(program_path);
    for (const base::Result<Bytes>* input : {&boot_sector, &loader, &program}) {
        if (!*input) {
            base::PrintMessage(input->problem());
            return 1;
        }
    }
    base::Result<Bytes> image = Image(*boot_sector, *loader, *program, label);
    if (!image) {
        base::PrintMessage(image.problem());
        return 1;
    }
    if (base::Status written = base::WriteWholeFile(output_path, std::span<const uint8_t>(*image)); !written) {
        base::PrintMessage(written.problem());
        return 1;
    }
    return 0;
}
