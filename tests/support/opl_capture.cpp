#include "tests/support/opl_capture.h"

#include <array>
#include <cmath>
#include <cstring>
#include <sstream>

namespace {

constexpr char DroSignature[] = "DBRAWOPL";
constexpr size_t DroHeaderBytes = 26;  // signature, version, lengths, hardware, format, codes, codemap length
constexpr uint16_t SecondBank = 0x100;

bool IsKeyOn(const OplWriteAt& write) { return write.reg >= 0xB0 && write.reg <= 0xB8 && (write.value & 0x20); }

// The writes a chip's own register file would record from `host[start]` on: the
// first one always (DOSBox wrote it to begin), later ones where they change it.
std::vector<OplWriteAt> ChangingWrites(const std::vector<OplWriteAt>& host, size_t start, size_t limit) {
    std::array<int, 0x200> registers;
    registers.fill(-1);
    for (size_t i = 0; i < start; ++i) registers[host[i].reg & 0x1FF] = host[i].value;
    std::vector<OplWriteAt> kept;
    for (size_t i = start; i < host.size() && kept.size() < limit; ++i) {
        int& held = registers[host[i].reg & 0x1FF];
        if (i == start || held != host[i].value) kept.push_back(host[i]);
        held = host[i].value;
    }
    return kept;
}

}  // namespace

std::vector<OplWriteAt> ReadDroCapture(const std::string& bytes) {
    std::vector<OplWriteAt> writes;
    auto byte = [&](size_t at) { return static_cast<uint8_t>(bytes[at]); };
    if (bytes.size() < DroHeaderBytes || bytes.compare(0, 8, DroSignature) != 0 || byte(8) != 2) return writes;
    uint8_t short_delay = byte(23), long_delay = byte(24), codemap_length = byte(25);
    size_t at = DroHeaderBytes + codemap_length;
    uint32_t time = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        uint8_t code = byte(at), value = byte(at + 1);
        if (code == short_delay) {
            time += value + 1u;
        } else if (code == long_delay) {
            time += (value + 1u) << 8;
        } else if ((code & 0x7F) < codemap_length) {
            uint16_t reg = byte(DroHeaderBytes + (code & 0x7F));
            writes.push_back({time, static_cast<uint16_t>(reg | ((code & 0x80) ? SecondBank : 0)), value});
        }
    }
    return writes;
}

std::vector<OplWriteAt> ReadOplLog(const std::string& text) {
    std::vector<OplWriteAt> writes;
    std::istringstream lines(text);
    uint32_t tick;
    std::string reg, value;
    while (lines >> tick >> reg >> value)
        writes.push_back({tick, static_cast<uint16_t>(std::stoul(reg, nullptr, 16)),
                          static_cast<uint8_t>(std::stoul(value, nullptr, 16))});
    return writes;
}

std::optional<CaptureMatch> MatchCapture(const std::vector<OplWriteAt>& capture, const std::vector<OplWriteAt>& host,
                                         double host_unit_ms) {
    size_t first_key_on = 0;
    while (first_key_on < capture.size() && !IsKeyOn(capture[first_key_on])) ++first_key_on;
    std::vector<OplWriteAt> recorded;
    for (size_t i = first_key_on; i < capture.size(); ++i)
        if (capture[i].reg < SecondBank) recorded.push_back(capture[i]);
    if (recorded.empty()) return std::nullopt;
    for (size_t start = 0; start < host.size(); ++start) {
        if (host[start].reg != recorded[0].reg || host[start].value != recorded[0].value) continue;
        std::vector<OplWriteAt> kept = ChangingWrites(host, start, recorded.size());
        if (kept.size() < recorded.size()) return std::nullopt;
        bool same = true;
        double worst_skew = 0;
        for (size_t i = 0; i < recorded.size() && same; ++i) {
            same = kept[i].reg == recorded[i].reg && kept[i].value == recorded[i].value;
            double host_ms = (kept[i].time - kept[0].time) * host_unit_ms;
            worst_skew = std::fmax(worst_skew, std::fabs(host_ms - (recorded[i].time - recorded[0].time)));
        }
        if (same) return CaptureMatch{start, recorded.size(), worst_skew};
    }
    return std::nullopt;
}
