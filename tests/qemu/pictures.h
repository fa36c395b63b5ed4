// Pictures of a PC's screen as the VGA's DAC holds its colours: 6 bits each of
// red, green and blue a pixel. Each source widens those 6 bits to 8 in its own
// way (the host's PNGs as (v * 255 + 31) / 63, QEMU and Bochs as v << 2 with or
// without the top bits repeated), so pictures are compared in the DAC's own
// values, where a pixel is the same colour or not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // 6-bit values, row by row

    bool empty() const { return rgb.empty(); }
    bool operator==(const Picture&) const = default;
};

// A PNG the host programs wrote (--shot); empty if it is not one.
Picture FromHostPng(const std::string& png);
// A PPM (P6) of QEMU's screendump.
Picture FromQemuPpm(const std::string& ppm);
// A PNG of an X window that shows the DAC's values shifted left by two bits.
Picture FromWindowPng(const std::string& png);

Picture Crop(const Picture& picture, int x, int y, int width, int height);
// The pixels of two pictures of one size that differ; -1 for other sizes.
long DifferingPixels(const Picture& a, const Picture& b);
// A hash of the size and pixels, for looking pictures up by content.
uint64_t ContentKey(const Picture& picture);
