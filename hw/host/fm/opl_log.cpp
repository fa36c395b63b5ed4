/*
 * Turns register writes into text lines, gathers them in memory and hands them to an atomic file
 * in large pieces. Record has no way to report an error, so the first one is kept until Commit
 * returns it and drops the file.
 */
#include "hw/host/fm/opl_log.h"

#include <cstdio>

namespace host {

namespace {
// Lines are written out in pieces of about this size.
constexpr size_t FlushBytes = 64 * 1024;
}  // namespace

std::string OplLogLine(uint32_t tick, uint16_t reg, uint8_t value) {
    char line[32];
    // Tick 18, register 20h and value 1 give "18 20 01"; the longest line has 18 characters and
    // fits.
    int length = std::snprintf(line, sizeof line, "%u %02X %02X", static_cast<unsigned>(tick),
                               static_cast<unsigned>(reg), static_cast<unsigned>(value));
    return std::string(line, static_cast<size_t>(length));
}

bool OplLog::Open(const std::string& path, std::string* error) {
    pending_.clear();
    failure_.clear();
    return file_.Open(path, error);
}

void OplLog::Record(uint32_t tick, uint16_t reg, uint8_t value) {
    if (!file_.is_open()) return;
    pending_ += OplLogLine(tick, reg, value);
    pending_ += '\n';
    if (pending_.size() >= FlushBytes) Flush();
}

void OplLog::Flush() {
    // After a failure later pieces are discarded, which keeps the first reason and stops the
    // buffer growing.
    if (failure_.empty()) file_.Write(pending_, &failure_);
    pending_.clear();
}

bool OplLog::Commit(std::string* error) {
    Flush();
    if (!failure_.empty()) {
        *error = failure_;
        file_.Abandon();
        return false;
    }
    return file_.Commit(error);
}

}  // namespace host
