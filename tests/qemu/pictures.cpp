#include "tests/qemu/pictures.h"

#include <spng.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string_view>

namespace {

// The host's 8-bit levels back to the DAC's 6 bits.
const std::array<uint8_t, 256>& HostLevels() {
    static const std::array<uint8_t, 256> levels = [] {
        std::array<uint8_t, 256> table{};
        for (int v = 0; v < 64; ++v) table[(v * 255 + 31) / 63] = uint8_t(v);
        return table;
    }();
    return levels;
}

Picture DecodePng(const std::string& png) {
    Picture picture;
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    spng_ihdr ihdr{};
    size_t size = 0;
    if (spng_get_ihdr(ctx, &ihdr) == 0 && spng_decoded_image_size(ctx, SPNG_FMT_RGB8, &size) == 0) {
        picture.rgb.resize(size);
        if (spng_decode_image(ctx, picture.rgb.data(), size, SPNG_FMT_RGB8, 0) != 0) picture.rgb.clear();
        picture.width = int(ihdr.width);
        picture.height = int(ihdr.height);
    }
    spng_ctx_free(ctx);
    if (picture.rgb.empty()) return {};
    return picture;
}

}  // namespace

Picture FromHostPng(const std::string& png) {
    Picture picture = DecodePng(png);
    for (uint8_t& level : picture.rgb) level = HostLevels()[level];
    return picture;
}

Picture FromWindowPng(const std::string& png) {
    Picture picture = DecodePng(png);
    for (uint8_t& level : picture.rgb) level >>= 2;
    return picture;
}

// "P6\n640 400\n255\n" and the pixels.
Picture FromQemuPpm(const std::string& ppm) {
    Picture picture;
    int max_level = 0, header_bytes = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &picture.width, &picture.height, &max_level, &header_bytes) != 3 ||
        max_level != 255)
        return {};
    size_t bytes = size_t(picture.width) * size_t(picture.height) * 3;
    if (ppm.size() < size_t(header_bytes) + 1 + bytes) return {};
    picture.rgb.assign(ppm.begin() + header_bytes + 1, ppm.begin() + header_bytes + 1 + long(bytes));
    for (uint8_t& level : picture.rgb) level >>= 2;
    return picture;
}

Picture Crop(const Picture& picture, int x, int y, int width, int height) {
    Picture part;
    if (x < 0 || y < 0 || x + width > picture.width || y + height > picture.height) return part;
    part.width = width;
    part.height = height;
    for (int row = 0; row < height; ++row) {
        auto from = picture.rgb.begin() + (long(y + row) * picture.width + x) * 3;
        part.rgb.insert(part.rgb.end(), from, from + width * 3);
    }
    return part;
}

long DifferingPixels(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) return -1;
    long count = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        count += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
    return count;
}

uint64_t ContentKey(const Picture& picture) {
    std::string_view pixels(reinterpret_cast<const char*>(picture.rgb.data()), picture.rgb.size());
    return std::hash<std::string_view>{}(pixels) ^ (uint64_t(picture.width) << 48) ^ (uint64_t(picture.height) << 32);
}
