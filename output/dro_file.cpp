#include "output/dro_file.h"

#include <algorithm>
#include <vector>

namespace output {

namespace {

constexpr char Signature[] = "DBRAWOPL";
constexpr uint16_t VersionMajor = 2;
constexpr uint16_t VersionMinor = 0;
constexpr uint8_t HardwareOpl2 = 0;
constexpr uint8_t HardwareOpl3 = 2;
constexpr uint16_t SecondBank = 0x100;
constexpr uint8_t SecondBankCode = 0x80;
constexpr uint32_t LongDelayMs = 256;  // a long delay's unit
constexpr uint32_t MaxDelayUnits = 256;

void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

base::Status DroFile::Open(const std::string& path, uint32_t sample_rate_hz) {
    sample_rate_hz_ = sample_rate_hz;
    time_ms_ = pairs_ = 0;
    second_bank_ = false;
    codemap_.fill(0);
    code_of_.fill(0);
    codes_used_ = 0;
    pending_bytes_ = 0;
    failure_ = {};
    if (base::Status opened = file_.Open(path); !opened) return opened;
    // The header and the codemap, filled in at the end.
    failure_ = file_.Write(std::vector<uint8_t>(HeaderBytes + CodemapLength, 0));
    return {};
}

uint32_t DroFile::Milliseconds(uint64_t sample) const {
    uint64_t ms = (sample * 1000 + sample_rate_hz_ / 2) / sample_rate_hz_;
    return ms > UINT32_MAX ? UINT32_MAX : uint32_t(ms);
}

void DroFile::Fail(std::string problem) {
    if (failure_.ok()) failure_ = base::Failure(file_.path() + ": " + problem);
}

// The delays from the capture's time to `sample`'s: long ones of up to 256 x 256
// ms while 256 ms or more are left, then a short one of up to 256 ms.
void DroFile::WaitUntil(uint64_t sample) {
    const uint32_t until_ms = Milliseconds(sample);
    if (until_ms == UINT32_MAX) Fail("the capture runs past the 49 days a .dro file's 32-bit length holds");
    if (until_ms <= time_ms_) return;
    uint32_t wait_ms = until_ms - time_ms_;
    time_ms_ = until_ms;
    while (wait_ms >= LongDelayMs) {
        uint32_t units = std::min(wait_ms / LongDelayMs, MaxDelayUnits);
        Pair(LongDelayCode, uint8_t(units - 1));
        wait_ms -= units * LongDelayMs;
    }
    if (wait_ms > 0) Pair(ShortDelayCode, uint8_t(wait_ms - 1));
}

void DroFile::Record(uint64_t sample, uint16_t reg, uint8_t value) {
    if (!file_.is_open()) return;
    WaitUntil(sample);
    const uint8_t index = uint8_t(reg & 0xFF);
    if (code_of_[index] == 0) {
        if (codes_used_ == CodemapLength) {
            Fail("more than " + std::to_string(CodemapLength) + " different registers: a .dro codemap holds no more");
            return;
        }
        codemap_[codes_used_] = index;
        code_of_[index] = ++codes_used_;
    }
    const bool second_bank = (reg & SecondBank) != 0;
    second_bank_ = second_bank_ || second_bank;
    Pair(uint8_t((code_of_[index] - 1) | (second_bank ? SecondBankCode : 0)), value);
}

void DroFile::Pair(uint8_t code, uint8_t value) {
    if (pairs_ == UINT32_MAX) return Fail("more register writes than a .dro file's 32-bit count holds");
    ++pairs_;
    pending_[pending_bytes_++] = code;
    pending_[pending_bytes_++] = value;
    if (pending_bytes_ >= FlushBytes) Flush();
}

void DroFile::Flush() {
    if (failure_.ok()) failure_ = file_.Write(std::span<const uint8_t>(pending_.data(), pending_bytes_));
    pending_bytes_ = 0;
}

base::Status DroFile::Commit(uint64_t end_sample) {
    if (!file_.is_open()) return {};
    WaitUntil(end_sample);
    Flush();
    std::vector<uint8_t> header(Signature, Signature + 8);
    PutLittleEndian(header, VersionMajor, 2);
    PutLittleEndian(header, VersionMinor, 2);
    PutLittleEndian(header, pairs_, 4);
    PutLittleEndian(header, time_ms_, 4);
    header.push_back(second_bank_ ? HardwareOpl3 : HardwareOpl2);
    header.push_back(0);  // interleaved: one stream of pairs
    header.push_back(0);  // not compressed
    header.push_back(ShortDelayCode);
    header.push_back(LongDelayCode);
    header.push_back(CodemapLength);
    header.insert(header.end(), codemap_.begin(), codemap_.end());
    if (failure_.ok()) failure_ = file_.WriteAt(0, header);
    return file_.CommitAfter(failure_);
}

}  // namespace output
