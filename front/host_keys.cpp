#include "front/host_keys.h"

namespace front {

namespace {

// Set-1 make codes of the keys named here.
constexpr uint8_t Enter = 0x1C;
constexpr uint8_t LeftCtrl = 0x1D;  // extended: right Ctrl
constexpr uint8_t LeftShift = 0x2A;
constexpr uint8_t RightShift = 0x36;
constexpr uint8_t LeftAlt = 0x38;  // extended: right Alt
constexpr uint8_t F5 = 0x3F;
constexpr uint8_t F11 = 0x57;
constexpr uint8_t F12 = 0x58;
constexpr uint8_t LeftWindows = 0x5B;   // extended
constexpr uint8_t RightWindows = 0x5C;  // extended

}  // namespace

HostKey HostKeyOf(const KeyEvent& key) {
    if (!key.pressed) return HostKey::None;
    if (key.scan_code == PauseKey.scan_code && key.extended == PauseKey.extended) return HostKey::Pause;
    if (key.scan_code == F11 || (key.alt && key.scan_code == Enter)) return HostKey::Fullscreen;
    if (key.scan_code == F12 || (key.ctrl && key.scan_code == F5)) return HostKey::Screenshot;
    return HostKey::None;
}

bool IsModifierKey(const KeyEvent& key) {
    switch (key.scan_code) {
        case LeftCtrl:
        case LeftAlt:
            return true;
        case LeftShift:
        case RightShift:
            return !key.extended;
        case LeftWindows:
        case RightWindows:
            return key.extended;
        default:
            return false;
    }
}

}  // namespace front
