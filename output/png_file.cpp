#include "output/png_file.h"

#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/atomic_file.h"

namespace output {

namespace {

// Filters do not pay on palette indices or on the display's flat areas; the
// fastest deflate level does.
constexpr int CompressionLevel = 1;
constexpr int PaletteBitDepth = 4;

struct SpngContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

spng_ihdr Header(int width, int height, uint8_t bit_depth, uint8_t color_type) {
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(width);
    ihdr.height = uint32_t(height);
    ihdr.bit_depth = bit_depth;
    ihdr.color_type = color_type;
    return ihdr;
}

// `image` in the PNG's own layout for `ihdr`, with `palette` for an indexed one.
base::Status Encode(const std::string& path, spng_ihdr ihdr, const spng_plte* palette, std::span<const uint8_t> image) {
    std::unique_ptr<spng_ctx, SpngContextDeleter> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return base::Failure(path + ": out of memory");
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, CompressionLevel);
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
    int status = spng_set_ihdr(ctx.get(), &ihdr);
    if (status == 0 && palette) status = spng_set_plte(ctx.get(), const_cast<spng_plte*>(palette));
    if (status == 0)
        status = spng_encode_image(ctx.get(), image.data(), image.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t length = 0;
    std::unique_ptr<void, FreeDeleter> png;
    if (status == 0) png.reset(spng_get_png_buffer(ctx.get(), &length, &status));
    if (status != 0 || !png) return base::Failure(path + ": cannot encode PNG: " + spng_strerror(status));
    return base::WriteWholeFile(path, std::span(static_cast<const uint8_t*>(png.get()), length));
}

// The picture as 4-bit indices into `palette` (two pixels a byte, the left one in
// the high nibble, each row starting a byte), or nothing if it has more than 16
// colours.
class Palettiser {
public:
    explicit Palettiser(spng_plte* palette) : palette_(palette) {}

    std::optional<std::vector<uint8_t>> Pack(int width, int height, std::span<const uint8_t> rgb) {
        std::vector<uint8_t> packed((size_t(width) + 1) / 2 * size_t(height));
        const uint8_t* pixel = rgb.data();
        // Pairs of pixels read as one word need two bytes after them.
        const uint8_t* last_word_pair = rgb.data() + rgb.size() - 8;
        uint8_t* out = packed.data();
        uint64_t last_pair = ~uint64_t(0);
        uint8_t last_byte = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; x += 2) {
                const bool whole_pair = x + 1 < width;
                uint64_t pair = ~uint64_t(0);
                // A pair like the last (the display's flat areas) is one comparison.
                if (whole_pair && pixel <= last_word_pair) {
                    std::memcpy(&pair, pixel, sizeof pair);
                    pair &= PairMask;
                    if (pair == last_pair) {
                        *out++ = last_byte;
                        pixel += 6;
                        continue;
                    }
                }
                const int left = IndexOf(pixel);
                const int right = whole_pair ? IndexOf(pixel + 3) : 0;
                if (left < 0 || right < 0) return std::nullopt;
                last_pair = pair;
                last_byte = uint8_t(left << 4 | right);
                *out++ = last_byte;
                pixel += whole_pair ? 6 : 3;
            }
        }
        return packed;
    }

private:
    static constexpr uint64_t PairMask = (uint64_t(1) << 48) - 1;  // two pixels' six bytes

    // The pixel's palette index, added if new; -1 when the palette is full. Runs of
    // one colour are the display's usual case: they cost one comparison a pixel.
    int IndexOf(const uint8_t* level) {
        const uint32_t colour = uint32_t(level[0]) << 16 | uint32_t(level[1]) << 8 | level[2];
        if (colour == last_colour_) return last_index_;
        int index = 0;
        while (index < int(palette_->n_entries) && colours_[index] != colour) ++index;
        if (index == int(palette_->n_entries)) {
            if (index == PalettePngEntries) return -1;
            colours_[index] = colour;
            palette_->entries[index] = {level[0], level[1], level[2], 0xFF};
            ++palette_->n_entries;
        }
        last_colour_ = colour;
        last_index_ = index;
        return index;
    }

    spng_plte* palette_;
    uint32_t colours_[PalettePngEntries] = {};
    uint32_t last_colour_ = ~0u;
    int last_index_ = 0;
};

}  // namespace

base::Status WritePalettePng(const std::string& path, int width, int height, std::span<const uint8_t> packed,
                             std::span<const uint8_t> palette_rgb) {
    const size_t entries = palette_rgb.size() / 3;
    if (width <= 0 || height <= 0 || packed.size() != (size_t(width) + 1) / 2 * size_t(height) || entries == 0 ||
        entries > PalettePngEntries || palette_rgb.size() % 3 != 0)
        return base::Failure(path + ": picture of the wrong size");
    spng_plte palette{};
    palette.n_entries = uint32_t(entries);
    for (size_t i = 0; i < entries; ++i)
        palette.entries[i] = {palette_rgb[3 * i], palette_rgb[3 * i + 1], palette_rgb[3 * i + 2], 0xFF};
    return Encode(path, Header(width, height, PaletteBitDepth, SPNG_COLOR_TYPE_INDEXED), &palette, packed);
}

base::Status WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgb) {
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3)
        return base::Failure(path + ": picture of the wrong size");
    spng_plte palette{};
    if (const auto packed = Palettiser(&palette).Pack(width, height, rgb))
        return Encode(path, Header(width, height, PaletteBitDepth, SPNG_COLOR_TYPE_INDEXED), &palette, *packed);
    return Encode(path, Header(width, height, 8, SPNG_COLOR_TYPE_TRUECOLOR), nullptr, rgb);
}

}  // namespace output
