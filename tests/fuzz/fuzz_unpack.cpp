// libFuzzer entry: any bytes as a block, unpacked into an area with guard bytes
// on both sides. The sanitizers catch reads outside the block; the guards
// catch writes outside the output area.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "sphereintro/unpack.h"

namespace {

constexpr size_t GuardSize = 32;
constexpr uint8_t Guard = 0xA5;
// Output areas up to 65535 bytes, so runs can fill the Dictionary at 12 bits.
uint8_t area[GuardSize + 0xFFFF + GuardSize];

bool GuardIntact(const uint8_t* guard) {
    for (size_t i = 0; i < GuardSize; ++i) {
        if (guard[i] != Guard) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 0xFFFF + 2) return 0;
    // The first two bytes pick the output area's size, little-endian.
    const uint16_t output_size = static_cast<uint16_t>(data[0] | data[1] << 8);
    uint8_t* const output = area + GuardSize;
    uint8_t* const after = output + output_size;
    std::memset(area, Guard, GuardSize);
    std::memset(after, Guard, GuardSize);
    UnpackBlock(data + 2, static_cast<uint16_t>(size - 2), output, output_size);
    if (!GuardIntact(area) || !GuardIntact(after)) std::abort();
    return 0;
}
