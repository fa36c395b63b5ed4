// Keys of the host keyboard as the PC keyboard and its BIOS report them.
#include <gtest/gtest.h>

#include "front/sdl/sdl_keys.h"

namespace front {
namespace {

TEST(PcKeys, ScanCodesAndBiosCharacters) {
    struct Case {
        SDL_Scancode key;
        int mods;
        uint8_t scan_code;
        bool extended;
        uint8_t ascii;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, 0x01, false, 0x1B},
        {SDL_SCANCODE_SPACE, KMOD_NONE, 0x39, false, ' '},
        {SDL_SCANCODE_RETURN, KMOD_NONE, 0x1C, false, '\r'},
        {SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0x1C, true, '\r'},
        {SDL_SCANCODE_A, KMOD_NONE, 0x1E, false, 'a'},
        {SDL_SCANCODE_A, KMOD_LSHIFT, 0x1E, false, 'A'},
        {SDL_SCANCODE_A, KMOD_CAPS, 0x1E, false, 'A'},
        {SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT, 0x1E, false, 'a'},
        {SDL_SCANCODE_C, KMOD_LCTRL, 0x2E, false, 0x03},
        {SDL_SCANCODE_Q, KMOD_NONE, 0x10, false, 'q'},
        {SDL_SCANCODE_M, KMOD_NONE, 0x32, false, 'm'},
        {SDL_SCANCODE_Z, KMOD_NONE, 0x2C, false, 'z'},
        {SDL_SCANCODE_1, KMOD_NONE, 0x02, false, '1'},
        {SDL_SCANCODE_1, KMOD_SHIFT, 0x02, false, '!'},
        {SDL_SCANCODE_1, KMOD_CAPS, 0x02, false, '1'},  // caps lock shifts letters only
        {SDL_SCANCODE_0, KMOD_NONE, 0x0B, false, '0'},
        {SDL_SCANCODE_SLASH, KMOD_SHIFT, 0x35, false, '?'},
        {SDL_SCANCODE_BACKSLASH, KMOD_NONE, 0x2B, false, '\\'},
        {SDL_SCANCODE_F1, KMOD_NONE, 0x3B, false, 0},
        {SDL_SCANCODE_F12, KMOD_NONE, 0x58, false, 0},
        {SDL_SCANCODE_UP, KMOD_NONE, 0x48, true, 0},
        {SDL_SCANCODE_RCTRL, KMOD_NONE, 0x1D, true, 0},
        {SDL_SCANCODE_LSHIFT, KMOD_NONE, 0x2A, false, 0},
        {SDL_SCANCODE_AUDIOPLAY, KMOD_NONE, 0x00, false, 0},  // no such key on a PC keyboard
    };
    for (const Case& c : cases) {
        KeyEvent key = ToPcKey(c.key, SDL_Keymod(c.mods), true, false);
        EXPECT_EQ(key.scan_code, c.scan_code) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(key.extended, c.extended) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(key.ascii, c.ascii) << SDL_GetScancodeName(c.key) << " mods " << c.mods;
    }
    KeyEvent release = ToPcKey(SDL_SCANCODE_ESCAPE, KMOD_NONE, false, false);
    EXPECT_FALSE(release.pressed);
    EXPECT_EQ(release.scan_code, 0x01);
}

}  // namespace
}  // namespace front
