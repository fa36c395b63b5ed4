// The modelled VGA, one device owning its state: four 64 KB planes of display
// memory, the sequencer, the graphics controller, the CRTC, the attribute
// controller's palette and the DAC, reached through their ports, plus the two
// BIOS video services the programs call (mode set, load palette registers).
//
// Modelled as the programs use it; the other registers are held and named, so a
// program that writes them reads them back, but they change nothing:
// - Memory writes go through write mode 0 as the mode set leaves it (no set/reset,
//   no rotate, function "replace", bit mask FFh): the byte lands unchanged in every
//   plane whose map mask bit is set. Reads use read mode 0: the read map's plane.
// - The CRTC start address (0Ch/0Dh) is latched at the vertical retrace; the picture
//   uses the latched value, the offset register (13h) and the scan line repeat of
//   09h (bit 7 scan doubling, bits 4-0 maximum scan line).
// - The DAC has 256 entries of 6-bit red, green, blue.
#pragma once

#include <array>
#include <cstdint>

#include "hw/vga.h"

namespace hw::model {

struct Rgb6 {
    uint8_t red = 0, green = 0, blue = 0;  // 0..63
    bool operator==(const Rgb6&) const = default;
};

// The DAC's 6-bit level as an 8-bit one, rounded: (v * 255 + 31) / 63.
constexpr uint8_t Dac6To8(uint8_t level) { return uint8_t((unsigned(hw::field(level, hw::DacLevel)) * 255 + 31) / 63); }

class Vga {
public:
    static constexpr int PlaneCount = 4;
    static constexpr uint32_t PlaneBytes = 65536;
    static constexpr int DacEntries = 256;
    static constexpr int PaletteRegisterCount = 16;
    static constexpr int PaletteLoadBytes = PaletteRegisterCount + 1;  // INT 10h AX=1002h: 16 registers, overscan

    // Registers each unit holds (their indexes and fields are in hw/vga.h).
    static constexpr int SequencerCount = 0x05;
    static constexpr int GraphicsCount = 0x09;
    static constexpr int CrtcCount = 0x19;
    static constexpr int AttributeCount = 0x15;

    // As the BIOS leaves it when DOS runs a program: mode 03h.
    Vga();

    // Port I/O: one byte, or a 16-bit OUT (low byte to `port`, high byte to `port` + 1).
    void Out(uint16_t port, uint8_t value);
    void OutWord(uint16_t port, uint16_t value);
    uint8_t In(uint16_t port);

    // Display memory at A000h:offset. Every display byte a program draws comes
    // through here, so both are inline. The map masks the programs use (one plane,
    // planes 1 and 2 together, all four) are a store or a few each, with the plane
    // numbers constant: the compiler then knows a store cannot change the map mask
    // and reads it once for a whole loop. Any other mask tests its bits one by one.
    uint8_t ReadMemory(uint16_t offset) const { return planes_[read_map()][offset]; }
    void WriteMemory(uint16_t offset, uint8_t value) {
        const uint8_t mask = map_mask();
        switch (mask) {
            case 0x01:
                planes_[0][offset] = value;
                return;
            case 0x02:
                planes_[1][offset] = value;
                return;
            case 0x04:
                planes_[2][offset] = value;
                return;
            case 0x08:
                planes_[3][offset] = value;
                return;
            case 0x06:
                planes_[1][offset] = planes_[2][offset] = value;
                return;
            case 0x0F:
                planes_[0][offset] = planes_[1][offset] = planes_[2][offset] = planes_[3][offset] = value;
                return;
            default:
                break;
        }
        if (mask & 0x01) planes_[0][offset] = value;
        if (mask & 0x02) planes_[1][offset] = value;
        if (mask & 0x04) planes_[2][offset] = value;
        if (mask & 0x08) planes_[3][offset] = value;
    }

    // INT 10h AH=00h. Mode 0Eh clears all four planes. Other modes than 0Eh and 03h are not modelled.
    void SetMode(uint8_t mode);
    // INT 10h AX=1002h: palette registers 0 to 15, then the overscan register.
    void LoadPaletteRegisters(const uint8_t* registers);

    // The vertical retrace begins: the CRTC takes the start address for the coming frame.
    void LatchAtRetrace();

    // State, for presenters and tests.
    uint8_t mode() const { return mode_; }
    bool graphics() const { return hw::field(graphics_[hw::GcMiscellaneous], hw::GraphicsEnable) != 0; }
    const uint8_t* plane(int index) const { return planes_[index & 3]; }
    Rgb6 dac(int entry) const { return dac_[entry & 0xFF]; }
    uint8_t sequencer(uint8_t index) const { return sequencer_[index % SequencerCount]; }
    uint8_t graphics_register(uint8_t index) const { return graphics_[index % GraphicsCount]; }
    uint8_t crtc(uint8_t index) const { return crtc_[index % CrtcCount]; }
    uint8_t attribute(uint8_t index) const { return attribute_[index % AttributeCount]; }
    uint8_t map_mask() const { return hw::field(sequencer_[hw::SeqMapMask], hw::MapMaskPlanes); }
    uint8_t read_map() const { return hw::field(graphics_[hw::GcReadMapSelect], hw::ReadMapPlane); }
    uint8_t palette_register(int index) const { return attribute_[index & 0x0F]; }
    uint8_t overscan() const { return attribute_[hw::AttrOverscan]; }
    uint8_t dac_pixel_mask() const { return dac_pixel_mask_; }
    bool scan_doubling() const { return hw::field(crtc_[hw::CrtcMaxScanLine], hw::ScanDoubling) != 0; }
    // Start address in the CRTC registers, and the one latched for the frame on screen.
    uint16_t start_address() const {
        return uint16_t(crtc_[hw::CrtcStartAddressHigh] << 8 | crtc_[hw::CrtcStartAddressLow]);
    }
    uint16_t latched_start() const { return latched_start_; }
    // Display memory bytes a row of the picture.
    uint16_t row_bytes() const { return uint16_t(crtc_[hw::CrtcOffset] * 2); }
    // Scan lines each row of display memory is shown on.
    int line_repeat() const {
        return (scan_doubling() ? 2 : 1) * (hw::field(crtc_[hw::CrtcMaxScanLine], hw::MaxScanLine) + 1);
    }
    // Where in display memory scan line `line` of the picture on screen starts:
    // the latched start, then a row of memory for every line_repeat() lines above it.
    uint16_t LineAddress(int line) const { return uint16_t(latched_start_ + (line / line_repeat()) * row_bytes()); }
    // The DAC entry a pixel of colour index 0..15 shows, through the palette registers.
    uint8_t DacEntryOf(uint8_t colour_index) const;

private:
    void LoadModeRegisters(uint8_t mode);
    void WriteAttribute(uint8_t value);

    // A plain array, not std::array: indexed directly, the compiler sees that a
    // plane byte stored cannot be a register of the units below, and keeps the map
    // mask and read map in registers across a loop of display writes.
    uint8_t planes_[PlaneCount][PlaneBytes] = {};
    std::array<uint8_t, SequencerCount> sequencer_{};
    std::array<uint8_t, GraphicsCount> graphics_{};
    std::array<uint8_t, CrtcCount> crtc_{};
    std::array<uint8_t, AttributeCount> attribute_{};
    std::array<Rgb6, DacEntries> dac_{};
    uint8_t mode_ = hw::VideoModeText80x25;
    uint8_t sequencer_index_ = 0;
    uint8_t graphics_index_ = 0;
    uint8_t crtc_index_ = 0;
    uint8_t attribute_index_ = 0;
    bool attribute_takes_data_ = false;  // the 3C0h flip-flop
    uint8_t dac_pixel_mask_ = 0xFF;
    uint8_t dac_write_index_ = 0;
    uint8_t dac_write_component_ = 0;  // 0 red, 1 green, 2 blue; the index advances after blue
    uint8_t dac_read_index_ = 0;
    uint8_t dac_read_component_ = 0;
    uint16_t latched_start_ = 0;
};

// The VGA of this process; the retrace wait latches its start address.
Vga& TheVga();

}  // namespace hw::model
