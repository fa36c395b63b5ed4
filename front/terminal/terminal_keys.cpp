#include "front/terminal/terminal_keys.h"

#include "front/terminal/cp437_unicode.h"
#include "hw/model/keyboard/bios_keyboard.h"
#include "hw/model/keyboard/us_layout.h"

namespace front {

namespace {

constexpr char Escape = 0x1B;
constexpr uint8_t EscapeScan = 0x01;
constexpr uint8_t BackspaceScan = 0x0E;
constexpr uint8_t TabScan = 0x0F;
constexpr uint8_t EnterScan = 0x1C;
constexpr uint8_t F1Scan = 0x3B;  // F1 to F10 follow one another
constexpr uint8_t F11Scan = 0x57;
constexpr uint8_t F12Scan = 0x58;
constexpr uint8_t HomeScan = 0x47, UpScan = 0x48, PageUpScan = 0x49;
constexpr uint8_t EndScan = 0x4F, DownScan = 0x50, PageDownScan = 0x51, InsertScan = 0x52, DeleteScan = 0x53;

uint16_t Word(uint8_t scan_code, uint8_t character) { return uint16_t(scan_code << 8 | character); }

// A key that types no character: cursor block, function keys, Alt combinations.
uint16_t Special(uint8_t scan_code) { return Word(scan_code, 0); }

// A single byte: what the key that types it stores.
uint16_t FromByte(uint8_t byte) {
    switch (byte) {
        case '\r':
        case '\n':
            return Word(EnterScan, '\r');
        case '\t':
            return Word(TabScan, '\t');
        case 0x08:
        case 0x7F:
            return Word(BackspaceScan, 0x08);
        default:
            break;
    }
    if (byte >= 0x01 && byte <= 0x1A)
        return Word(hw::model::UsLayoutScanCode(uint8_t('a' + byte - 1)), byte);  // Ctrl+letter
    uint8_t scan = hw::model::UsLayoutScanCode(byte);
    return scan != 0 ? Word(scan, byte) : 0;
}

// The final byte of ESC [ A or ESC O A: cursor keys, Home, End, and F1 to F4 (SS3 P..S).
uint16_t FromFinal(char final) {
    switch (final) {
        case 'A':
            return Special(UpScan);
        case 'B':
            return Special(DownScan);
        case 'C':
            return hw::model::RightArrowKey;
        case 'D':
            return hw::model::LeftArrowKey;
        case 'H':
            return Special(HomeScan);
        case 'F':
            return Special(EndScan);
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return Special(uint8_t(F1Scan + (final - 'P')));
        default:
            return 0;
    }
}

// ESC [ n ~: the editing block and the function keys as VT220 numbers them.
uint16_t FromTilde(int number) {
    switch (number) {
        case 1:
        case 7:
            return Special(HomeScan);
        case 2:
            return Special(InsertScan);
        case 3:
            return Special(DeleteScan);
        case 4:
        case 8:
            return Special(EndScan);
        case 5:
            return Special(PageUpScan);
        case 6:
            return Special(PageDownScan);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return Special(uint8_t(F1Scan + number - 11));
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return Special(uint8_t(F1Scan + 5 + number - 17));
        case 23:
            return Special(F11Scan);
        case 24:
            return Special(F12Scan);
        default:
            return 0;
    }
}

// A control sequence after ESC [: parameters and intermediates (20h..3Fh), then a
// final byte (40h..7Eh). Returns the bytes it used.
size_t DecodeCsi(std::string_view rest, uint16_t* key) {
    size_t at = 0;
    int number = 0;
    bool first_number = true;
    while (at < rest.size() && rest[at] >= 0x20 && rest[at] <= 0x3F) {
        if (rest[at] == ';') first_number = false;
        if (first_number && rest[at] >= '0' && rest[at] <= '9') number = number * 10 + (rest[at] - '0');
        ++at;
    }
    if (at == rest.size()) return at;  // cut short: nothing to make of it
    char final = rest[at];
    *key = final == '~' ? FromTilde(number) : FromFinal(final);
    return at + 1;
}

// A UTF-8 character typed on a keyboard of another layout: the BIOS stores such
// characters (typed as Alt+numbers) with scan code 0, in code page 437.
size_t DecodeUtf8(std::string_view rest, uint16_t* key) {
    uint8_t lead = uint8_t(rest[0]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > rest.size()) return rest.size();
    char32_t c = length == 1 ? 0 : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) c = c << 6 | (uint8_t(rest[i]) & 0x3F);
    const auto& table = Cp437Unicode();
    for (int code = 0x80; code < 0x100; ++code)
        if (table[code] == c) *key = Word(0, uint8_t(code));
    return length;
}

}  // namespace

std::vector<uint16_t> DecodeTerminalKeys(std::string_view bytes) {
    std::vector<uint16_t> keys;
    size_t at = 0;
    while (at < bytes.size()) {
        uint16_t key = 0;
        uint8_t byte = uint8_t(bytes[at]);
        if (byte == Escape) {
            std::string_view rest = bytes.substr(at + 1);
            if (rest.empty()) {
                key = Word(EscapeScan, Escape);
                at += 1;
            } else if (rest[0] == '[') {
                at += 2 + DecodeCsi(rest.substr(1), &key);
            } else if (rest[0] == 'O' && rest.size() >= 2) {
                key = FromFinal(rest[1]);
                at += 3;
            } else if (rest[0] == Escape) {
                key = Word(EscapeScan, Escape);
                at += 1;
            } else {
                key = Special(hw::model::UsLayoutScanCode(uint8_t(rest[0])));  // Alt+key: the scan code alone
                at += 2;
            }
        } else if (byte >= 0x80) {
            at += DecodeUtf8(bytes.substr(at), &key);
        } else {
            key = FromByte(byte);
            at += 1;
        }
        if (key != 0) keys.push_back(key);
    }
    return keys;
}

}  // namespace front
