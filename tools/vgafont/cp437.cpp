#include "tools/vgafont/cp437.h"

#include "hw/host/terminal/cp437_unicode.h"

namespace vgafont {
namespace {

struct LookAlike {
    uint8_t code;
    char32_t unicode;
};

// Other names fonts use for the same glyph.
constexpr LookAlike LookAlikes[] = {
    {0x07, 0x25CF}, {0xE1, 0x03B2}, {0xE4, 0x2211}, {0xE6, 0x03BC}, {0xEA, 0x2126}, {0xED, 0x03D5},
    {0xED, 0x2205}, {0xEE, 0x2208}, {0xF9, 0x00B7}, {0xFA, 0x2219}, {0xFE, 0x25AA}, {0x16, 0x2582},
    {0x1C, 0x2319}, {0x10, 0x25B6}, {0x11, 0x25C0}, {0x10, 0x25B8}, {0x11, 0x25C2},
};

}  // namespace

const std::array<std::vector<char32_t>, 256>& Cp437ToUnicode() {
    static const auto table = [] {
        std::array<std::vector<char32_t>, 256> t;
        // 00h and FFh are blank: no glyph to take from a font.
        for (int code = 1; code < 0xFF; ++code) t[code] = {host::Cp437Unicode()[code]};
        for (const LookAlike& l : LookAlikes) t[l.code].push_back(l.unicode);
        return t;
    }();
    return table;
}

}  // namespace vgafont
