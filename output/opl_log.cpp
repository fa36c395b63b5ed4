#include "output/opl_log.h"

#include <algorithm>
#include <charconv>

namespace output {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// " REG VAL": REG with two hexadecimal digits, or as many more as it needs.
char* FormatWrite(char* out, uint16_t reg, uint8_t value) {
    *out++ = ' ';
    if (reg > 0xFFF) *out++ = HexDigits[reg >> 12];
    if (reg > 0xFF) *out++ = HexDigits[(reg >> 8) & 0x0F];
    *out++ = HexDigits[(reg >> 4) & 0x0F];
    *out++ = HexDigits[reg & 0x0F];
    *out++ = ' ';
    *out++ = HexDigits[value >> 4];
    *out++ = HexDigits[value & 0x0F];
    return out;
}

}  // namespace

std::string OplLogLine(uint32_t tick, uint16_t reg, uint8_t value) {
    char line[OplLog::MaxLineBytes];
    char* end = std::to_chars(line, line + OplLog::MaxTickDigits, tick).ptr;
    return std::string(line, FormatWrite(end, reg, value));
}

base::Status OplLog::Open(const std::string& path) {
    pending_bytes_ = 0;
    tick_digits_ = 0;
    failure_ = {};
    return file_.Open(path);
}

void OplLog::Record(uint32_t tick, uint16_t reg, uint8_t value) {
    if (!file_.is_open()) return;
    // A tick makes a handful of writes: its digits are made once.
    if (tick != tick_ || tick_digits_ == 0) {
        tick_ = tick;
        tick_digits_ = size_t(std::to_chars(tick_text_, tick_text_ + MaxTickDigits, tick).ptr - tick_text_);
    }
    char* out = std::copy_n(tick_text_, tick_digits_, &pending_[pending_bytes_]);
    out = FormatWrite(out, reg, value);
    *out++ = '\n';
    pending_bytes_ = size_t(out - pending_.data());
    if (pending_bytes_ >= FlushBytes) Flush();
}

void OplLog::Flush() {
    if (failure_.ok()) failure_ = file_.Write(std::string_view(pending_.data(), pending_bytes_));
    pending_bytes_ = 0;
}

base::Status OplLog::Commit() {
    Flush();
    return file_.CommitAfter(failure_);
}

}  // namespace output
