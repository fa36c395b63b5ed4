// The display operations on the modelled VGA, each made through the ports as the
// DOS build makes them, and the BIOS video services.
#include "hw/model/run_control.h"
#include "hw/model/vga/text_screen.h"
#include "hw/model/vga/vga.h"
#include "hw/vga.h"

namespace hw {

using hw::model::TheVga;
using hw::model::Vga;

void SetDisplayStart(uint16_t offset) {
    TheVga().OutWord(hw::CrtcIndexPort, uint16_t((offset & 0xFF00) | hw::CrtcStartAddressHigh));
    TheVga().OutWord(hw::CrtcIndexPort, uint16_t((offset << 8) | hw::CrtcStartAddressLow));
}

void SetWritePlanes(uint8_t mask) { TheVga().OutWord(hw::SequencerIndexPort, uint16_t(mask << 8 | hw::SeqMapMask)); }

void SetReadPlane(uint8_t plane) {
    TheVga().OutWord(hw::GraphicsIndexPort, uint16_t(plane << 8 | hw::GcReadMapSelect));
}

uint8_t ReadCrtc(uint8_t index) {
    TheVga().Out(hw::CrtcIndexPort, index);
    return TheVga().In(hw::CrtcDataPort);
}

void WriteCrtc(uint8_t index, uint8_t value) {
    TheVga().Out(hw::CrtcIndexPort, index);
    TheVga().Out(hw::CrtcDataPort, value);
}

void SetDacWriteIndex(uint8_t index) { TheVga().Out(hw::DacWriteIndexPort, index); }

void WriteDacData(uint8_t value) { TheVga().Out(hw::DacDataPort, value); }

// A display byte is a load or a store on the real machine; with link-time
// optimisation these two go into the logic's loops instead of being called. GCC
// wants `inline` beside always_inline, but hw/vga.h declares them for both builds
// as plain functions, so its warning is silenced here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
[[gnu::always_inline]] uint8_t ReadDisplay(uint16_t offset) { return TheVga().ReadMemory(offset); }

[[gnu::always_inline]] void WriteDisplay(uint16_t offset, uint8_t value) { TheVga().WriteMemory(offset, value); }
#pragma GCC diagnostic pop

void SetVideoMode(uint8_t mode) {
    // Leaving graphics ends the frame in progress: it is shown as it stands.
    if (TheVga().graphics()) hw::model::Run().ShowPendingFrame();
    TheVga().SetMode(mode);
    if (mode == hw::VideoModeText80x25) hw::model::TheTextScreen().SetMode03();
}

void LoadPaletteRegisters(const uint8_t* registers) { TheVga().LoadPaletteRegisters(registers); }

}  // namespace hw
