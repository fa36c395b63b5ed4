// The VGA as the intro drives it: planar display memory at A000h, the sequencer's
// map mask, the graphics controller's read map select, the CRTC, the DAC and the
// BIOS mode and palette services. Each operation is one port access (or one BIOS
// call) on the real machine; which machine answers is chosen at link time. The
// ports, modes, register indexes and fields are stated here once, for the
// programs and for every machine that answers them.
#pragma once
#include <stdint.h>

namespace hw {

// I/O ports of the VGA (colour addressing, as the BIOS sets it up).
inline constexpr uint16_t AttributePort = 0x3C0;  // index and data, alternately
inline constexpr uint16_t AttributeDataReadPort = 0x3C1;
inline constexpr uint16_t SequencerIndexPort = 0x3C4;
inline constexpr uint16_t SequencerDataPort = 0x3C5;
inline constexpr uint16_t DacPixelMaskPort = 0x3C6;
inline constexpr uint16_t DacReadIndexPort = 0x3C7;
inline constexpr uint16_t DacWriteIndexPort = 0x3C8;
inline constexpr uint16_t DacDataPort = 0x3C9;
inline constexpr uint16_t GraphicsIndexPort = 0x3CE;
inline constexpr uint16_t GraphicsDataPort = 0x3CF;
inline constexpr uint16_t CrtcIndexPort = 0x3D4;
inline constexpr uint16_t CrtcDataPort = 0x3D5;
inline constexpr uint16_t InputStatus1Port = 0x3DA;  // bit 3 vertical retrace; reading resets the 3C0h flip-flop
inline constexpr uint8_t VerticalRetraceBit = 0x08;  // in input status register 1

// BIOS video modes (INT 10h AH=00h).
inline constexpr uint8_t VideoModeText80x25 = 0x03;        // 16 colours, text memory at B800h
inline constexpr uint8_t VideoModeGraphics640x200 = 0x0E;  // 16 colours in four planes at A000h, scan doubled

// A field of a register: `width` bits from bit `shift`.
struct Field {
    uint8_t shift;
    uint8_t width;
    constexpr uint8_t mask() const { return uint8_t(((1u << width) - 1) << shift); }
};

// The field's value, shifted down to bit 0.
constexpr uint8_t field(uint8_t reg, Field f) { return uint8_t((reg >> f.shift) & ((1u << f.width) - 1)); }

// Sequencer registers (3C4h index, 3C5h data).
inline constexpr uint8_t SeqReset = 0x00;
inline constexpr uint8_t SeqClockingMode = 0x01;
inline constexpr uint8_t SeqMapMask = 0x02;  // ----3210  planes a memory write reaches
inline constexpr uint8_t SeqCharacterMap = 0x03;
inline constexpr uint8_t SeqMemoryMode = 0x04;
inline constexpr Field MapMaskPlanes{0, 4};
// The map mask bit of plane 0..3.
constexpr uint8_t PlaneBit(uint8_t plane) { return uint8_t(1u << plane); }

// Graphics controller registers (3CEh index, 3CFh data).
inline constexpr uint8_t GcSetReset = 0x00;
inline constexpr uint8_t GcEnableSetReset = 0x01;
inline constexpr uint8_t GcColourCompare = 0x02;
inline constexpr uint8_t GcDataRotate = 0x03;     // ---FFRRR  function (00 replace), rotate count
inline constexpr uint8_t GcReadMapSelect = 0x04;  // ------PP  plane a memory read returns
inline constexpr uint8_t GcMode = 0x05;           // -CIOR-WW  C 256-colour shift, I interleave, O host odd/even,
                                                  //           R read mode, WW write mode
inline constexpr uint8_t GcMiscellaneous = 0x06;  // ----MMOG  M memory map, O chain odd/even, G graphics
inline constexpr uint8_t GcColourDontCare = 0x07;
inline constexpr uint8_t GcBitMask = 0x08;  // bits of each byte the write may change
inline constexpr Field ReadMapPlane{0, 2};
inline constexpr Field WriteMode{0, 2};
inline constexpr Field GraphicsEnable{0, 1};

// CRTC registers (3D4h index, 3D5h data); a 16-bit write to 3D4h is index low, value high.
inline constexpr uint8_t CrtcMaxScanLine = 0x09;  // DLBMMMMM  D scan doubling, L line compare bit 9,
                                                  //           B vertical blank start bit 9, M scan lines a row - 1
inline constexpr uint8_t CrtcStartAddressHigh = 0x0C;
inline constexpr uint8_t CrtcStartAddressLow = 0x0D;
inline constexpr uint8_t CrtcOffset = 0x13;  // words a row: bytes a row / 2 in byte mode
inline constexpr uint8_t CrtcLineCompare = 0x18;
inline constexpr Field ScanDoubling{7, 1};
inline constexpr Field MaxScanLine{0, 5};

// Attribute controller (3C0h): palette registers 00h-0Fh, then these.
inline constexpr uint8_t AttrModeControl = 0x10;  // P-------  P: bits 5-4 of the DAC index from colour select
inline constexpr uint8_t AttrOverscan = 0x11;
inline constexpr uint8_t AttrColourPlaneEnable = 0x12;  // ----3210  planes that take part in a pixel's colour
inline constexpr uint8_t AttrHorizontalPanning = 0x13;
inline constexpr uint8_t AttrColourSelect = 0x14;  // ----7654  high bits of the DAC index
inline constexpr Field AttrIndex{0, 5};            // 3C0h index byte: ---IIIII
inline constexpr Field PaletteColour{0, 6};        // palette register: --rgbRGB, a DAC index 0..63
inline constexpr Field PaletteLowBits{0, 4};       // the bits that stay when colour select gives bits 5-4
inline constexpr Field PaletteSelect{7, 1};
inline constexpr Field ColourPlanes{0, 4};
inline constexpr Field ColourSelect76{2, 2};
inline constexpr Field ColourSelect54{0, 2};

// A DAC level: 6 bits of red, green or blue.
inline constexpr Field DacLevel{0, 6};

// Port 3DAh bit 3: waits while a retrace runs, then until the next one begins.
void WaitRetrace();

// CRTC 0Ch (high byte) then 0Dh (low byte), each as one 16-bit write to 3D4h.
// Latched by the display at the next retrace.
void SetDisplayStart(uint16_t offset);

// Sequencer 02h (map mask) at 3C4h: the planes a display write reaches.
void SetWritePlanes(uint8_t mask);

// Graphics controller 04h (read map select) at 3CEh: the plane a display read returns.
void SetReadPlane(uint8_t plane);

// CRTC register access through 3D4h (index) and 3D5h (data).
uint8_t ReadCrtc(uint8_t index);
void WriteCrtc(uint8_t index, uint8_t value);

// DAC write index (3C8h) and data (3C9h); the index advances after every third byte.
void SetDacWriteIndex(uint8_t index);
void WriteDacData(uint8_t value);

inline void SetDacColour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    SetDacWriteIndex(index);
    WriteDacData(red);
    WriteDacData(green);
    WriteDacData(blue);
}

// Display memory at A000h:offset, through the latches as write mode 0 leaves them:
// a write lands in every plane of the map mask, a read comes from the read plane.
uint8_t ReadDisplay(uint16_t offset);
void WriteDisplay(uint16_t offset, uint8_t value);

// INT 10h AH=00h: set a video mode (VideoModeGraphics640x200 or VideoModeText80x25).
void SetVideoMode(uint8_t mode);

// INT 10h AX=1002h, ES:DX = 17 bytes: palette registers 0 to 15, then overscan.
void LoadPaletteRegisters(const uint8_t* registers);

}  // namespace hw
