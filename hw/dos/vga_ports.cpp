// The VGA's registers and display memory on the real machine: each operation is
// one or two port accesses, or one access to A000h through FS.
#include "hw/dos/far_memory.h"
#include "hw/dos/port_io.h"
#include "hw/vga.h"

namespace hw {

void SetDisplayStart(uint16_t offset) {
    dos::OutIndexed(CrtcIndexPort, CrtcStartAddressHigh, static_cast<uint8_t>(offset >> 8));
    dos::OutIndexed(CrtcIndexPort, CrtcStartAddressLow, static_cast<uint8_t>(offset));
}

void SetWritePlanes(uint8_t mask) { dos::OutIndexed(SequencerIndexPort, SeqMapMask, mask); }

void SetReadPlane(uint8_t plane) { dos::OutIndexed(GraphicsIndexPort, GcReadMapSelect, plane); }

uint8_t ReadCrtc(uint8_t index) {
    dos::OutByte(CrtcIndexPort, index);
    return dos::InByte(CrtcDataPort);
}

void WriteCrtc(uint8_t index, uint8_t value) { dos::OutIndexed(CrtcIndexPort, index, value); }

void SetDacWriteIndex(uint8_t index) { dos::OutByte(DacWriteIndexPort, index); }

void WriteDacData(uint8_t value) { dos::OutByte(DacDataPort, value); }

uint8_t ReadDisplay(uint16_t offset) { return dos::ReadGraphics(offset); }

void WriteDisplay(uint16_t offset, uint8_t value) { dos::WriteGraphics(offset, value); }

}  // namespace hw
