#include "hw/host/present/wav_file.h"

#include <cstdio>
#include <vector>

namespace host {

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
}  // namespace

bool WavFile::Open(const std::string& path, uint32_t sample_rate_hz, std::string* error) {
    if (!file_.Open(path, error)) return false;
    sample_rate_hz_ = sample_rate_hz;
    samples_ = 0;
    truncated_ = false;
    WriteHeader();  // with sizes 0 until the end
    return true;
}

void WavFile::WriteHeader() {
    uint32_t data_bytes = static_cast<uint32_t>(samples_ * BytesPerFrame);
    std::vector<uint8_t> header;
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
    std::fwrite(header.data(), 1, header.size(), file_.file());
}

void WavFile::Append(const int16_t* samples, size_t count) {
    if (!file_.is_open()) return;
    if (samples_ + count > MaxSamples) {
        count = static_cast<size_t>(MaxSamples - samples_);
        truncated_ = true;
    }
    uint8_t bytes[2 * 1024];
    while (count > 0) {
        size_t block = count < 1024 ? count : 1024;
        for (size_t i = 0; i < block; ++i) {
            uint16_t v = static_cast<uint16_t>(samples[i]);
            bytes[2 * i] = static_cast<uint8_t>(v);
            bytes[2 * i + 1] = static_cast<uint8_t>(v >> 8);
        }
        std::fwrite(bytes, 1, 2 * block, file_.file());
        samples_ += block;
        samples += block;
        count -= block;
    }
}

bool WavFile::Commit(std::string* error) {
    if (!file_.is_open()) {
        *error = "no WAV file open";
        return false;
    }
    std::fseek(file_.file(), 0, SEEK_SET);
    WriteHeader();
    return file_.Commit(error);
}

}  // namespace host
