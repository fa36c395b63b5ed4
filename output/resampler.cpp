#include "output/resampler.h"

#include <soxr.h>

#include <algorithm>

namespace output {

namespace {
// Input asked of the source at once when pulled: 64 samples are 1.3 ms of the
// card, so the converter holds little sound beyond what the device asked for.
constexpr size_t PullBlockSamples = 64;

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
    return std::unique_ptr<Resampler>(new Resampler(converter, double(input_rate_hz) / output_rate_hz, nullptr));
}

base::Result<std::unique_ptr<Resampler>> Resampler::ForDevice(uint32_t input_rate_hz, uint32_t output_rate_hz,
                                                              Source source) {
    soxr_error_t failure = nullptr;
    soxr_io_spec_t io = Int16Format();
    // A variable-rate converter is made for its largest ratio, then set to the nominal one.
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, SOXR_VR);
    const double nominal = double(input_rate_hz) / output_rate_hz;
    soxr_t converter = soxr_create(nominal * (1 + 2 * MaxSpeedTrim), 1, 1, &failure, &io, &quality, nullptr);
    if (failure != nullptr) return base::Failure(std::string("resampler: ") + failure);
    auto resampler = std::unique_ptr<Resampler>(new Resampler(converter, nominal, std::move(source)));
    failure = soxr_set_io_ratio(converter, nominal, 0);
    if (failure == nullptr) failure = soxr_set_input_fn(converter, &Resampler::Feed, resampler.get(), PullBlockSamples);
    if (failure != nullptr) return base::Failure(std::string("resampler: ") + failure);
    return resampler;
}

Resampler::Resampler(soxr* converter, double nominal_ratio, Source source)
    : converter_(converter), nominal_ratio_(nominal_ratio), source_(std::move(source)) {
    input_.resize(PullBlockSamples);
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

size_t Resampler::Feed(void* self, const void** data, size_t requested) {
    auto* resampler = static_cast<Resampler*>(self);
    size_t count = std::min(requested, resampler->input_.size());
    resampler->source_(resampler->input_.data(), count);
    resampler->input_taken_ += count;
    *data = resampler->input_.data();
    return count;
}

void Resampler::Pull(int16_t* out, size_t count) {
    while (count > 0) {
        size_t done = soxr_output(converter_, out, count);
        if (done == 0) break;  // only on an internal failure: the rest stays as it was
        out += done;
        count -= done;
    }
}

void Resampler::SetSpeed(double factor) {
    factor = std::clamp(factor, 1 - MaxSpeedTrim, 1 + MaxSpeedTrim);
    // Glide to the new ratio over a few milliseconds of output, so that no step is heard.
    constexpr size_t SlewSamples = 256;
    soxr_set_io_ratio(converter_, nominal_ratio_ * factor, SlewSamples);
}

}  // namespace output
