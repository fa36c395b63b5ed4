#include "hw/model/vga/vga.h"

#include <algorithm>
#include <iterator>

namespace hw::model {

using namespace hw;  // the VGA's ports, register indexes and fields

namespace {

// Register values the BIOS mode set loads, per mode.
struct ModeRegisters {
    uint8_t sequencer[Vga::SequencerCount];
    uint8_t graphics[Vga::GraphicsCount];
    uint8_t crtc[Vga::CrtcCount];
    uint8_t attribute[Vga::AttributeCount];
};

// 640x200, 16 colours in four planes: map mask 0Fh, write mode 0, graphics at A000h,
// 80 bytes a row, each row scanned twice (09h = C0h: bit 7 doubling, bit 6 line compare bit 9).
constexpr ModeRegisters Mode0E = {
    {0x03, 0x01, 0x0F, 0x00, 0x06},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF},
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0xC0, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x00, 0x96, 0xB9, 0xE3, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x10, 0x11, 0x12,
     0x13, 0x14, 0x15, 0x16, 0x17, 0x01, 0x00, 0x0F, 0x00, 0x00},
};

// 80x25 text: planes 0 and 1 odd/even, 16 scan lines a character row, cursor on lines 13-14.
constexpr ModeRegisters Mode03 = {
    {0x03, 0x00, 0x03, 0x00, 0x02},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
    {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
     0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00},
};

// The 64 colours of the BIOS DAC table for 350- and 400-line modes: palette register
// bits --rgbRGB, the upper-case bits two thirds of full level, the lower-case one third.
Rgb6 EgaColour(int entry) {
    auto level = [entry](int strong_bit, int weak_bit) {
        return uint8_t(((entry >> strong_bit) & 1) * 42 + ((entry >> weak_bit) & 1) * 21);
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

// The BIOS DAC table for 200-line modes: the 16 colours of a colour graphics monitor,
// bits 2-0 red, green, blue and bit 4 intensity (bits 3 and 5 are ignored), with
// colour 6 darkened to brown as such a monitor shows it.
Rgb6 CgaColour(int entry) {
    int colour = (entry & 0x07) | ((entry >> 1) & 0x08);
    uint8_t bright = (colour & 0x08) ? 21 : 0;
    Rgb6 rgb{uint8_t(((colour >> 2) & 1) * 42 + bright), uint8_t(((colour >> 1) & 1) * 42 + bright),
             uint8_t((colour & 1) * 42 + bright)};
    if (colour == 6) rgb.green = 21;
    return rgb;
}

}  // namespace

Vga::Vga() { SetMode(VideoModeText80x25); }

void Vga::LoadModeRegisters(uint8_t mode) {
    const ModeRegisters& table = mode == VideoModeGraphics640x200 ? Mode0E : Mode03;
    for (int i = 0; i < SequencerCount; ++i) sequencer_[i] = table.sequencer[i];
    for (int i = 0; i < GraphicsCount; ++i) graphics_[i] = table.graphics[i];
    for (int i = 0; i < CrtcCount; ++i) crtc_[i] = table.crtc[i];
    for (int i = 0; i < AttributeCount; ++i) attribute_[i] = table.attribute[i];
    // The BIOS loads the first 64 DAC entries, the ones the palette registers reach;
    // the rest are left black.
    for (int i = 0; i < DacEntries; ++i)
        dac_[i] = i >= 64 ? Rgb6{} : mode == VideoModeGraphics640x200 ? CgaColour(i) : EgaColour(i);
    dac_pixel_mask_ = 0xFF;
    dac_write_index_ = dac_write_component_ = 0;
    dac_read_index_ = dac_read_component_ = 0;
    attribute_takes_data_ = false;
    latched_start_ = start_address();
}

void Vga::SetMode(uint8_t mode) {
    if (mode != VideoModeGraphics640x200 && mode != VideoModeText80x25) return;
    mode_ = mode;
    LoadModeRegisters(mode);
    // A graphics mode set clears display memory; text memory is the text screen's.
    if (mode == VideoModeGraphics640x200)
        for (auto& plane : planes_) std::fill(std::begin(plane), std::end(plane), uint8_t(0));
}

void Vga::LoadPaletteRegisters(const uint8_t* registers) {
    for (int i = 0; i < PaletteRegisterCount; ++i) attribute_[i] = field(registers[i], PaletteColour);
    attribute_[AttrOverscan] = registers[PaletteRegisterCount];
}

void Vga::LatchAtRetrace() { latched_start_ = start_address(); }

void Vga::Out(uint16_t port, uint8_t value) {
    switch (port) {
        case SequencerIndexPort:
            sequencer_index_ = value;
            break;
        case SequencerDataPort:
            if (sequencer_index_ < SequencerCount) sequencer_[sequencer_index_] = value;
            break;
        case GraphicsIndexPort:
            graphics_index_ = value;
            break;
        case GraphicsDataPort:
            if (graphics_index_ < GraphicsCount) graphics_[graphics_index_] = value;
            break;
        case CrtcIndexPort:
            crtc_index_ = value;
            break;
        case CrtcDataPort:
            if (crtc_index_ < CrtcCount) crtc_[crtc_index_] = value;
            break;
        case AttributePort:
            WriteAttribute(value);
            break;
        case DacPixelMaskPort:
            dac_pixel_mask_ = value;
            break;
        case DacWriteIndexPort:
            dac_write_index_ = value;
            dac_write_component_ = 0;
            break;
        case DacReadIndexPort:
            dac_read_index_ = value;
            dac_read_component_ = 0;
            break;
        case DacDataPort: {
            // The DAC keeps the low 6 bits of each level; after blue the index moves on.
            Rgb6& entry = dac_[dac_write_index_];
            uint8_t level = field(value, DacLevel);
            if (dac_write_component_ == 0) entry.red = level;
            if (dac_write_component_ == 1) entry.green = level;
            if (dac_write_component_ == 2) entry.blue = level;
            if (++dac_write_component_ == 3) {
                dac_write_component_ = 0;
                ++dac_write_index_;
            }
            break;
        }
        default:
            break;
    }
}

void Vga::OutWord(uint16_t port, uint16_t value) {
    Out(port, uint8_t(value & 0xFF));
    Out(uint16_t(port + 1), uint8_t(value >> 8));
}

void Vga::WriteAttribute(uint8_t value) {
    // 3C0h takes an index, then a data byte, then an index again; reading 3DAh
    // makes the next byte an index.
    if (!attribute_takes_data_) {
        attribute_index_ = value;
    } else {
        uint8_t index = field(attribute_index_, AttrIndex);
        if (index < AttributeCount)
            attribute_[index] = index < PaletteRegisterCount ? field(value, PaletteColour) : value;
    }
    attribute_takes_data_ = !attribute_takes_data_;
}

uint8_t Vga::In(uint16_t port) {
    switch (port) {
        case SequencerIndexPort:
            return sequencer_index_;
        case SequencerDataPort:
            return sequencer_index_ < SequencerCount ? sequencer_[sequencer_index_] : 0xFF;
        case GraphicsIndexPort:
            return graphics_index_;
        case GraphicsDataPort:
            return graphics_index_ < GraphicsCount ? graphics_[graphics_index_] : 0xFF;
        case CrtcIndexPort:
            return crtc_index_;
        case CrtcDataPort:
            return crtc_index_ < CrtcCount ? crtc_[crtc_index_] : 0xFF;
        case AttributePort:
            return attribute_index_;
        case AttributeDataReadPort: {
            uint8_t index = field(attribute_index_, AttrIndex);
            return index < AttributeCount ? attribute_[index] : 0xFF;
        }
        case DacPixelMaskPort:
            return dac_pixel_mask_;
        case DacWriteIndexPort:
            return dac_write_index_;
        case DacDataPort: {
            const Rgb6& entry = dac_[dac_read_index_];
            uint8_t level = dac_read_component_ == 0 ? entry.red : dac_read_component_ == 1 ? entry.green : entry.blue;
            if (++dac_read_component_ == 3) {
                dac_read_component_ = 0;
                ++dac_read_index_;
            }
            return level;
        }
        case InputStatus1Port:
            // No beam is modelled: the retrace is an event of the run (WaitRetrace), not a
            // bit that changes with time, so the status reads as "in the display period".
            attribute_takes_data_ = false;
            return 0x00;
        default:
            return 0xFF;  // nothing answers
    }
}

uint8_t Vga::DacEntryOf(uint8_t colour_index) const {
    uint8_t planes = colour_index & field(attribute_[AttrColourPlaneEnable], ColourPlanes);
    uint8_t palette = field(attribute_[planes], PaletteColour);
    uint8_t select = attribute_[AttrColourSelect];
    uint8_t entry = uint8_t(field(select, ColourSelect76) << 6);
    if (field(attribute_[AttrModeControl], PaletteSelect))
        entry |= uint8_t(field(select, ColourSelect54) << 4 | field(palette, PaletteLowBits));
    else
        entry |= palette;
    return entry & dac_pixel_mask_;
}

namespace {
// Made before main, so the operations reach it without a first-use check on every
// display byte.
Vga vga;
}  // namespace

Vga& TheVga() { return vga; }

}  // namespace hw::model
