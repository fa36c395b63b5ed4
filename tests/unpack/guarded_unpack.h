// Runs UnpackBlock on an exact-size heap copy of a block (so a sanitizer sees
// any read past its end) into an output area with guard bytes on both sides.
#pragma once
#include <cstdint>
#include <vector>

#include "sphereintro/unpack.h"

struct GuardedOutput {
    static constexpr uint8_t Guard = 0xA5;
    static constexpr size_t GuardSize = 64;
    std::vector<uint8_t> area;  // guard, output, guard
    size_t size;

    explicit GuardedOutput(size_t output_size) : area(GuardSize * 2 + output_size, Guard), size(output_size) {}
    uint8_t* output() { return area.data() + GuardSize; }
    std::vector<uint8_t> Output() const { return {area.begin() + GuardSize, area.begin() + GuardSize + size}; }
    bool GuardsIntact() const {
        for (size_t i = 0; i < GuardSize; ++i) {
            if (area[i] != Guard || area[GuardSize + size + i] != Guard) return false;
        }
        return true;
    }
};

inline GuardedOutput UnpackGuarded(const std::vector<uint8_t>& block, size_t output_size, size_t block_size) {
    GuardedOutput out(output_size);
    std::vector<uint8_t> copy(block.begin(), block.begin() + block_size);
    UnpackBlock(copy.empty() ? nullptr : copy.data(), static_cast<uint16_t>(block_size), out.output(),
                static_cast<uint16_t>(output_size));
    return out;
}

inline GuardedOutput UnpackGuarded(const std::vector<uint8_t>& block, size_t output_size) {
    return UnpackGuarded(block, output_size, block.size());
}
