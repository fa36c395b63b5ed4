#include "hw/host/fm/opl_log.h"

#include <cstdio>

namespace host {

std::string OplLogLine(uint32_t tick, uint16_t reg, uint8_t value) {
    char line[32];
    int length = std::snprintf(line, sizeof line, "%u %02X %02X", static_cast<unsigned>(tick),
                               static_cast<unsigned>(reg), static_cast<unsigned>(value));
    return std::string(line, static_cast<size_t>(length));
}

void OplLog::Record(uint32_t tick, uint16_t reg, uint8_t value) {
    if (!file_.is_open()) return;
    std::string line = OplLogLine(tick, reg, value);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_.file());
}

}  // namespace host
