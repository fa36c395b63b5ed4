// Builds blocks for UnpackBlock by hand: the declared length, then codes of
// chosen widths, most significant bit first, the last byte filled with zeros.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

class CodeStream {
public:
    explicit CodeStream(uint16_t declared_length)
        : bytes_{static_cast<uint8_t>(declared_length & 0xFF), static_cast<uint8_t>(declared_length >> 8)} {}

    CodeStream& Code(uint32_t value, int width) {
        for (int bit = width - 1; bit >= 0; --bit) {
            if (used_ % 8 == 0) bytes_.push_back(0);
            if ((value >> bit) & 1) bytes_.back() |= static_cast<uint8_t>(0x80 >> (used_ % 8));
            ++used_;
        }
        return *this;
    }
    CodeStream& Codes(std::initializer_list<uint32_t> values, int width) {
        for (uint32_t v : values) Code(v, width);
        return *this;
    }
    // The escapes that take the width from `from` to `to` bits.
    CodeStream& Widen(int from, int to) {
        for (int w = from; w < to; ++w) Code((1u << w) - 1, w);
        return *this;
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    int used_ = 0;
};

// Reads codes back from a block the way the stream defines them (a plain
// reference for the decoder's own bit reader).
inline std::vector<uint32_t> ReadCodes(const uint8_t* block, int count, int width) {
    std::vector<uint32_t> codes;
    int bit = 16;
    for (int i = 0; i < count; ++i) {
        uint32_t v = 0;
        for (int b = 0; b < width; ++b, ++bit) v = (v << 1) | ((block[bit / 8] >> (7 - bit % 8)) & 1);
        codes.push_back(v);
    }
    return codes;
}
