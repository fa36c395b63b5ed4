#include "output/wav_file.h"

namespace output {

namespace {
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t Channels = 1;
constexpr uint16_t BitsPerSample = 16;
constexpr uint16_t BytesPerFrame = Channels * BitsPerSample / 8;
constexpr size_t BlockSamples = 4096;
}  // namespace

base::Status WavFile::Open(const std::string& path, uint32_t input_rate_hz, uint32_t file_rate_hz) {
    if (base::Status opened = Open(path, file_rate_hz); !opened) return opened;
    if (input_rate_hz == file_rate_hz) return {};
    base::Result<std::unique_ptr<Resampler>> resampler = Resampler::ForFile(input_rate_hz, file_rate_hz);
    if (!resampler) {
        file_.Abandon();
        return resampler.status();
    }
    resampler_ = std::move(*resampler);
    return {};
}

base::Status WavFile::Open(const std::string& path, uint32_t sample_rate_hz) {
    resampler_.reset();
    if (base::Status opened = file_.Open(path); !opened) return opened;
    sample_rate_hz_ = sample_rate_hz;
    samples_ = 0;
    truncated_ = false;
    failure_ = {};
    // The sizes stay 0 until the end.
    return file_.Write(Header());
}

std::vector<uint8_t> WavFile::Header() const {
    uint32_t data_bytes = static_cast<uint32_t>(samples_ * BytesPerFrame);
    std::vector<uint8_t> header;
    header.reserve(HeaderBytes);
    PutTag(header, "RIFF");
    Put32(header, HeaderBytes - 8 + data_bytes);
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    Put32(header, 16);
    Put16(header, FormatPcm);
    Put16(header, Channels);
    Put32(header, sample_rate_hz_);
    Put32(header, sample_rate_hz_ * BytesPerFrame);
    Put16(header, BytesPerFrame);
    Put16(header, BitsPerSample);
    PutTag(header, "data");
    Put32(header, data_bytes);
    return header;
}

void WavFile::Append(const int16_t* samples, size_t count) {
    if (!resampler_) {
        Store(samples, count);
        return;
    }
    converted_.clear();
    resampler_->Convert(samples, count, &converted_);
    Store(converted_.data(), converted_.size());
}

void WavFile::Store(const int16_t* samples, size_t count) {
    if (!file_.is_open() || !failure_.ok()) return;
    if (samples_ + count > MaxSamples) {
        count = static_cast<size_t>(MaxSamples - samples_);
        truncated_ = true;
    }
    uint8_t bytes[2 * BlockSamples];
    while (count > 0) {
        size_t block = count < BlockSamples ? count : BlockSamples;
        for (size_t i = 0; i < block; ++i) {
            uint16_t v = static_cast<uint16_t>(samples[i]);
            bytes[2 * i] = static_cast<uint8_t>(v);
            bytes[2 * i + 1] = static_cast<uint8_t>(v >> 8);
        }
        failure_ = file_.Write(std::span<const uint8_t>(bytes, 2 * block));
        if (!failure_.ok()) return;
        samples_ += block;
        samples += block;
        count -= block;
    }
}

base::Status WavFile::Commit() {
    if (resampler_) {
        converted_.clear();
        resampler_->Finish(&converted_);
        Store(converted_.data(), converted_.size());
        resampler_.reset();
    }
    if (!file_.is_open()) return base::Failure("no WAV file open");
    if (failure_.ok()) failure_ = file_.WriteAt(0, Header());
    return file_.CommitAfter(failure_);
}

}  // namespace output
