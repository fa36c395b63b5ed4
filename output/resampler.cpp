#include "output/resampler.h"

#include <soxr.h>

#include <iterator>

namespace output {

namespace {
// 16-bit in and out, rounded rather than dithered, so that a file made twice is
// the same file.
soxr_io_spec_t Int16Format() {
    soxr_io_spec_t format = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    format.flags |= SOXR_NO_DITHER;
    return format;
}
}  // namespace

base::Result<std::unique_ptr<Resampler>> Resampler::ForFile(uint32_t input_rate_hz, uint32_t output_rate_hz) {
    soxr_error_t failure = nullptr;
    soxr_io_spec_t io = Int16Format();
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    soxr_t converter = soxr_create(input_rate_hz, output_rate_hz, 1, &failure, &io, &quality, nullptr);
    if (failure != nullptr) return base::Failure(std::string("resampler: ") + failure);
    return std::unique_ptr<Resampler>(new Resampler(converter, double(input_rate_hz) / output_rate_hz));
}

Resampler::~Resampler() { soxr_delete(converter_); }

void Resampler::Convert(const int16_t* in, size_t count, std::vector<int16_t>* out) {
    // Room for the output of this block and of what the filter held back.
    const size_t room = static_cast<size_t>(double(count) / nominal_ratio_) + 64;
    const size_t start = out->size();
    out->resize(start + room);
    size_t done = 0;
    soxr_process(converter_, in, count, nullptr, out->data() + start, room, &done);
    out->resize(start + done);
}

void Resampler::Finish(std::vector<int16_t>* out) {
    int16_t block[1024];
    size_t done = 0;
    do {
        soxr_process(converter_, nullptr, 0, nullptr, block, std::size(block), &done);
        out->insert(out->end(), block, block + done);
    } while (done > 0);
}

}  // namespace output
