/*
 * Encodes pictures as PNG in memory, then hands the finished bytes to an atomic file write, so an
 * encoding error never touches the target path. WritePng checks the size and lets FindPalette try
 * to reduce the picture to 16 colours. If that works, WritePalettePng packs it at 4 bits a pixel;
 * otherwise the RGB bytes are encoded as they are. Both routes end in Encode.
 */
#include "hw/host/present/png_file.h"

#include <spng.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "hw/host/files/atomic_file.h"

namespace host {

namespace {

// Filters do not pay on palette indices or on the display's flat areas; the
// fastest deflate level does.
constexpr int CompressionLevel = 1;
// Tied to the bit depth below: 4 bits can number 16 entries.
constexpr int PaletteEntries = 16;
constexpr int PaletteBitDepth = 4;

struct SpngContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
// For the encoded PNG, which libspng allocates with malloc and leaves to the caller to free.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// `image` in the PNG's own layout for `ihdr`, with `palette` for an indexed one.
bool Encode(const std::string& path, spng_ihdr ihdr, const spng_plte* palette, std::span<const uint8_t> image,
            std::string* error) {
    std::unique_ptr<spng_ctx, SpngContextDeleter> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        *error = path + ": out of memory";
        return false;
    }
    // Without this option there is no buffer for spng_get_png_buffer to return.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, CompressionLevel);
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
    int status = spng_set_ihdr(ctx.get(), &ihdr);
    // Each step runs only if the ones before it succeeded, so `status` keeps the first error for
    // the message.
    if (status == 0 && palette) status = spng_set_plte(ctx.get(), const_cast<spng_plte*>(palette));
    // SPNG_FMT_PNG takes the pixels exactly as `ihdr` describes them, so they must already be
    // packed; FINALIZE also writes the closing chunk.
    if (status == 0)
        status = spng_encode_image(ctx.get(), image.data(), image.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t length = 0;
    std::unique_ptr<void, FreeDeleter> png;
    if (status == 0) png.reset(spng_get_png_buffer(ctx.get(), &length, &status));
    if (status != 0 || !png) {
        *error = path + ": cannot encode PNG: " + spng_strerror(status);
        return false;
    }
    return WriteFileAtomically(path, std::span(static_cast<const uint8_t*>(png.get()), length), error);
}

// The colour index of each pixel and the palette they index, or nothing if the
// picture has more than 16 colours.
std::optional<std::vector<uint8_t>> FindPalette(std::span<const uint8_t> rgb, std::vector<uint8_t>* palette) {
    // Colours are numbered in order of first appearance: black, white, black gives indices 0, 1, 0
    // and a palette of 6 bytes.
    std::vector<uint8_t> indices(rgb.size() / 3);
    uint32_t colours[PaletteEntries];
    int count = 0;
    // A packed colour uses only 24 bits, so this value matches none and the first pixel always
    // goes through the search.
    uint32_t last_colour = ~0u;
    uint8_t last_index = 0;
    for (size_t pixel = 0; pixel < indices.size(); ++pixel) {
        const uint8_t* level = &rgb[pixel * 3];
        const uint32_t colour = uint32_t(level[0]) << 16 | uint32_t(level[1]) << 8 | level[2];
        // Runs of one colour skip the search and reuse the last index.
        if (colour != last_colour) {
            last_index = 0;
            while (last_index < count && colours[last_index] != colour) ++last_index;
            if (last_index == count) {
                // A 17th colour ends the attempt. `palette` then holds 16 entries that do not
                // cover the picture, and the caller must not use it.
                if (count == PaletteEntries) return std::nullopt;
                colours[count++] = colour;
                palette->insert(palette->end(), level, level + 3);
            }
            last_colour = colour;
        }
        indices[pixel] = last_index;
    }
    return indices;
}

}  // namespace

bool WritePalettePng(const std::string& path, int width, int height, std::span<const uint8_t> palette,
                     std::span<const uint8_t> indices, std::string* error) {
    // Checked before any indexing: the loops below rely on exactly width * height indices and on
    // whole three-byte palette entries.
    const size_t entries = palette.size() / 3;
    if (width <= 0 || height <= 0 || indices.size() != size_t(width) * size_t(height) || entries == 0 ||
        entries > PaletteEntries || palette.size() % 3 != 0) {
        *error = path + ": picture of the wrong size";
        return false;
    }
    spng_plte plte{};
    plte.n_entries = uint32_t(entries);
    for (size_t i = 0; i < entries; ++i)
        plte.entries[i] = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2], 0xFF};
    // Two pixels a byte, the left one in the high nibble; each row starts a byte.
    const size_t row_bytes = (size_t(width) + 1) / 2;
    std::vector<uint8_t> packed(row_bytes * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &indices[size_t(y) * size_t(width)];
        uint8_t* out = &packed[size_t(y) * row_bytes];
        // Indices 3 and 10 become 3Ah. The mask keeps a larger index from spilling into its
        // neighbour's nibble.
        for (int x = 0; x + 1 < width; x += 2) *out++ = uint8_t((row[x] & 0x0F) << 4 | (row[x + 1] & 0x0F));
        // An odd width leaves one pixel over; its low nibble stays zero padding.
        if (width % 2 != 0) *out = uint8_t((row[width - 1] & 0x0F) << 4);
    }
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(width);
    ihdr.height = uint32_t(height);
    ihdr.bit_depth = PaletteBitDepth;
    ihdr.color_type = SPNG_COLOR_TYPE_INDEXED;
    return Encode(path, ihdr, &plte, packed, error);
}

bool WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgb, std::string* error) {
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) {
        *error = path + ": picture of the wrong size";
        return false;
    }
    std::vector<uint8_t> palette;
    // Having few colours is not required: a picture with more falls through to 24-bit RGB.
    if (const auto indices = FindPalette(rgb, &palette))
        return WritePalettePng(path, width, height, palette, *indices, error);
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(width);
    ihdr.height = uint32_t(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    return Encode(path, ihdr, nullptr, rgb, error);
}

}  // namespace host
