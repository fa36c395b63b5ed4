#include "tests/terminal/screen_model.h"

namespace {

// ANSI colour numbers (black, red, green, yellow, blue, magenta, cyan, white) as VGA ones.
constexpr int VgaColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA's 16 text colours as every PC shows them.
constexpr uint32_t Standard[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

int VgaIndexOfRgb(int r, int g, int b) {
    for (int index = 0; index < 16; ++index)
        if (Standard[index] == (uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b))) return index;
    return -1;
}

std::vector<int> Params(std::string_view text) {
    std::vector<int> params{0};
    for (char c : text) {
        if (c == ';')
            params.push_back(0);
        else
            params.back() = params.back() * 10 + (c - '0');
    }
    return params;
}

}  // namespace

ScreenModel::ScreenModel(int rows, int columns) : rows_(rows), columns_(columns), cells_(size_t(rows) * columns) {}

void ScreenModel::Clear() {
    for (ModelCell& cell : cells_) cell = ModelCell{U' ', 7, pen_.background, false, false};
    cleared = true;
}

void ScreenModel::Put(char32_t character) {
    if (row_ < rows_ && column_ < columns_) {
        ModelCell& cell = cells_[size_t(row_) * columns_ + column_];
        cell = pen_;
        cell.character = character;
        cell.written = true;
        ++cells_drawn;
    }
}

void ScreenModel::Rendition(const std::vector<int>& params, bool art) {
    for (size_t i = 0; i < params.size(); ++i) {
        int p = params[i];
        if (p == 0) {
            pen_ = ModelCell{};
            bright_ = false;
        } else if (art && p == 1) {
            bright_ = true;
        } else if (art && p == 5) {
            pen_.blink = true;
        } else if (p >= 30 && p <= 37) {
            pen_.foreground = VgaColour[p - 30] + (bright_ ? 8 : 0);
        } else if (!art && p >= 90 && p <= 97) {
            pen_.foreground = VgaColour[p - 90] + 8;
        } else if (p >= 40 && p <= 47) {
            pen_.background = VgaColour[p - 40];
        } else if (!art && (p == 38 || p == 48) && i + 4 < params.size() && params[i + 1] == 2) {
            int index = VgaIndexOfRgb(params[i + 2], params[i + 3], params[i + 4]);
            (p == 38 ? pen_.foreground : pen_.background) = index;
            i += 4;
        } else {
            pen_.foreground = -100;  // a code the card never needs: fails any comparison
        }
    }
    if (art) pen_.foreground = (pen_.foreground & 7) + (bright_ ? 8 : 0);
}

void ScreenModel::ReadTerminal(std::string_view bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        uint8_t byte = uint8_t(bytes[at]);
        if (byte == 0x1B && at + 1 < bytes.size() && bytes[at + 1] == '[') {
            size_t end = bytes.find_first_of("HJmhl", at + 2);
            std::string_view body = bytes.substr(at + 2, end - at - 2);
            char final = bytes[end];
            if (final == 'H') {
                std::vector<int> p = Params(body);
                row_ = (p.size() > 0 && p[0] > 0 ? p[0] : 1) - 1;
                column_ = (p.size() > 1 && p[1] > 0 ? p[1] : 1) - 1;
            } else if (final == 'J') {
                Clear();
            } else if (final == 'm') {
                Rendition(Params(body), false);
            }
            at = end + 1;
            continue;
        }
        size_t length = byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) c = c << 6 | (uint8_t(bytes[at + i]) & 0x3F);
        at += length;
        if (c < 0x20) continue;  // CAN and other controls draw nothing
        Put(c);
        if (column_ + 1 < columns_) ++column_;  // no autowrap: the last column keeps the cursor
    }
}

void ScreenModel::ReadAnsiArt(std::string_view bytes) {
    size_t at = 0;
    while (at < bytes.size() && bytes[at] != 0x1A) {
        uint8_t byte = uint8_t(bytes[at]);
        if (byte == 0x1B && at + 1 < bytes.size() && bytes[at + 1] == '[') {
            size_t end = bytes.find('m', at + 2);
            Rendition(Params(bytes.substr(at + 2, end - at - 2)), true);
            at = end + 1;
            continue;
        }
        ++at;
        if (byte == '\r') {
            column_ = 0;
        } else if (byte == '\n') {
            ++row_;
        } else {
            Put(byte);
            if (++column_ == columns_) {
                column_ = 0;
                ++row_;
            }
        }
    }
}
