/*
 * Takes the card's place by defining fm::OplWrite, so that register writes land in a log and a
 * register table that the static methods share.
 */
#include "tests/fm/opl_recorder.h"

#include <cstdio>

#include "hw/fm/hsc_player.h"
#include "hw/fm/opl_sink.h"

namespace fmtest {
namespace {

int current_tick = 0;
std::vector<OplWriteRecord> log_records;
int registers[0x200];

}  // namespace

void OplRecorder::Reset() {
    current_tick = 0;
    log_records.clear();
    // No byte equals -1, so a register never written differs from one set to 00h.
    for (int& r : registers) r = -1;
}

void OplRecorder::ClearLog() { log_records.clear(); }

void OplRecorder::Tick(int n) {
    for (int i = 0; i < n; ++i) {
        // Raised before the call, so the first tick's writes carry 1.
        ++current_tick;
        fm::PlayerTick();
    }
}

const std::vector<OplWriteRecord>& OplRecorder::Log() { return log_records; }

std::vector<OplWriteRecord> OplRecorder::WritesIn(int t) {
    std::vector<OplWriteRecord> out;
    for (const auto& w : log_records)
        if (w.tick == t) out.push_back(w);
    return out;
}

int OplRecorder::Reg(uint16_t reg) { return reg < 0x200 ? registers[reg] : -1; }

std::string OplRecorder::Text() {
    std::string text;
    char line[32];
    for (const auto& w : log_records) {
        std::snprintf(line, sizeof line, "%d %02X %02X\n", w.tick, w.reg, w.value);
        text += line;
    }
    return text;
}

}  // namespace fmtest

namespace fm {

void OplWrite(uint16_t reg, uint8_t value) {
    fmtest::log_records.push_back({fmtest::current_tick, reg, value});
    // A register from 200h up is still logged, but Reg gives -1 for it.
    if (reg < 0x200) fmtest::registers[reg] = value;
}

}  // namespace fm
