// A stand-in for the song player, so that the card's timing can be seen on its
// own: StartSong keys a tone on channel 0, and each tick writes the tick's number
// into register A1h, where the write recorder sees exactly when the tick fell.
#include "hw/fm/hsc_player.h"
#include "hw/fm/module_layout.h"
#include "hw/fm/opl_sink.h"

namespace fm {

namespace {
bool active = false;
uint32_t ticks = 0;
}  // namespace

bool ModulePlayable(const uint8_t* module, uint16_t length) {
    (void)module;
    return length >= fm::PatternsOffset;  // the instrument bank and the order list
}

void PlayerStart(const uint8_t* module, uint16_t length) {
    active = ModulePlayable(module, length);
    ticks = 0;
    if (!active) return;
    OplWrite(0x01, 0x20);
    OplWrite(0x20, 0x01);
    OplWrite(0x23, 0x01);
    OplWrite(0x40, 0x10);
    OplWrite(0x43, 0x00);
    OplWrite(0x60, 0xF2);
    OplWrite(0x63, 0xF2);
    OplWrite(0x80, 0x24);
    OplWrite(0x83, 0x24);
    OplWrite(0xC0, 0x08);
    OplWrite(0xA0, 0x44);
    OplWrite(0xB0, 0x32);
}

void PlayerTick() {
    if (!active) return;
    ++ticks;
    OplWrite(0xA1, static_cast<uint8_t>(ticks));
    // Retrigger the tone every fourth tick, so that the output shows the ticks too.
    if (ticks % 4 == 0) {
        OplWrite(0xB0, 0x12);
        OplWrite(0xB0, 0x32);
    }
}

void PlayerStop() {
    if (!active) return;
    OplWrite(0xB0, 0x12);
    active = false;
}

bool PlayerActive() { return active; }

PlayerPosition PlayerWhere() { return PlayerPosition{0, static_cast<uint8_t>(ticks / 2 % 64)}; }

}  // namespace fm
