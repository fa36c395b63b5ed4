// The VGA as the intro drives it: planar display memory at A000h, the sequencer's
// map mask, the graphics controller's read map select, the CRTC, the DAC and the
// BIOS mode and palette services. Each operation is one port access (or one BIOS
// call) on the real machine; which machine answers is chosen at link time.
#pragma once
#include <stdint.h>

namespace hw {

// I/O ports of the VGA (colour addressing, as the BIOS sets it up).
inline constexpr uint16_t SequencerIndexPort = 0x3C4;
inline constexpr uint16_t DacReadIndexPort = 0x3C7;
inline constexpr uint16_t DacWriteIndexPort = 0x3C8;
inline constexpr uint16_t DacDataPort = 0x3C9;
inline constexpr uint16_t GraphicsIndexPort = 0x3CE;
inline constexpr uint16_t GraphicsDataPort = 0x3CF;
inline constexpr uint16_t CrtcIndexPort = 0x3D4;
inline constexpr uint16_t CrtcDataPort = 0x3D5;
inline constexpr uint16_t InputStatus1Port = 0x3DA;  // bit 3 vertical retrace
inline constexpr uint8_t VerticalRetraceBit = 0x08;  // in input status register 1

// Sequencer registers (3C4h index, 3C5h data).
inline constexpr uint8_t SeqMapMask = 0x02;  // ----3210  planes a memory write reaches

// Graphics controller registers (3CEh index, 3CFh data).
inline constexpr uint8_t GcReadMapSelect = 0x04;  // ------PP  plane a memory read returns

// CRTC registers (3D4h index, 3D5h data); a 16-bit write to 3D4h is index low, value high.
inline constexpr uint8_t CrtcStartAddressHigh = 0x0C;
inline constexpr uint8_t CrtcStartAddressLow = 0x0D;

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

// INT 10h AH=00h: set a video mode (0Eh: 640x200 16 colours, 03h: 80x25 text).
void SetVideoMode(uint8_t mode);

// INT 10h AX=1002h, ES:DX = 17 bytes: palette registers 0 to 15, then overscan.
void LoadPaletteRegisters(const uint8_t* registers);

}  // namespace hw
