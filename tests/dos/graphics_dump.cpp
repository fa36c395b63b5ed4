// A graphics frame as the host's dump writes it: planes 0 to 3 (64 KB each, read
// back through the read map select), DAC entries 0 to 15 (read back through
// 3C7h/3C9h), and the display start address the CRTC latched at the frame's
// retrace, little-endian.
#include "hw/dos/far_memory.h"
#include "hw/dos/port_io.h"
#include "hw/vga.h"
#include "tests/dos/dos_file.h"
#include "tests/dos/frame_script.h"

namespace {

constexpr int Planes = 4;
constexpr uint16_t ChunkBytes = 4096;
constexpr uint16_t ChunksPerPlane = 16;  // 64 KB
constexpr uint8_t DacDumpBytes = 48;

uint8_t chunk[ChunkBytes];

uint8_t ReadGraphicsRegister(uint8_t index) {
    dos::OutByte(hw::GraphicsIndexPort, index);
    return dos::InByte(hw::GraphicsDataPort);
}

void WritePlane(uint16_t file, uint8_t plane) {
    hw::SetReadPlane(plane);
    for (uint16_t part = 0; part < ChunksPerPlane; ++part) {
        for (uint16_t i = 0; i < ChunkBytes; ++i)
            chunk[i] = dos::ReadGraphics(static_cast<uint16_t>(part * ChunkBytes + i));
        dostest::WriteFile(file, chunk, ChunkBytes);
    }
}

void WriteDac(uint16_t file) {
    dos::OutByte(hw::DacReadIndexPort, 0);
    for (uint8_t i = 0; i < DacDumpBytes; ++i) chunk[i] = dos::InByte(hw::DacDataPort);
    dostest::WriteFile(file, chunk, DacDumpBytes);
}

}  // namespace

namespace dostest {

void DumpFrame(uint16_t frame) {
    uint16_t file = CreateDumpFile(frame);
    if (file == 0) return;
    uint8_t read_plane = ReadGraphicsRegister(hw::GcReadMapSelect);
    for (uint8_t plane = 0; plane < Planes; ++plane) WritePlane(file, plane);
    hw::SetReadPlane(read_plane);
    WriteDac(file);
    chunk[0] = static_cast<uint8_t>(LatchedStart);
    chunk[1] = static_cast<uint8_t>(LatchedStart >> 8);
    WriteFile(file, chunk, 2);
    CloseFile(file);
}

}  // namespace dostest
