#include "hw/host/present/png_file.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

#include "hw/host/files/atomic_file.h"

namespace host {

namespace {

struct SpngContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

}  // namespace

bool WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgb, std::string* error) {
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) {
        *error = path + ": picture of the wrong size";
        return false;
    }
    std::unique_ptr<spng_ctx, SpngContextDeleter> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        *error = path + ": out of memory";
        return false;
    }
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(width);
    ihdr.height = uint32_t(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    int status = spng_set_ihdr(ctx.get(), &ihdr);
    if (status == 0) status = spng_encode_image(ctx.get(), rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t length = 0;
    std::unique_ptr<void, FreeDeleter> png;
    if (status == 0) png.reset(spng_get_png_buffer(ctx.get(), &length, &status));
    if (status != 0 || !png) {
        *error = path + ": cannot encode PNG: " + spng_strerror(status);
        return false;
    }
    return WriteFileAtomically(path, std::span(static_cast<const uint8_t*>(png.get()), length), error);
}

}  // namespace host
