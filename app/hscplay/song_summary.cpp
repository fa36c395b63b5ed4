#include "app/hscplay/song_summary.h"

#include <cstdio>

#include "app/hscplay/play_time.h"
#include "app/module_file.h"
#include "hw/fm/hsc_player.h"
#include "hw/fm/module_layout.h"
#include "hw/model/fm/fm_card.h"
#include "hw/model/fm/timer_schedule.h"

namespace app {

namespace {

bool StartsAgain(fm::PlayerPosition from, fm::PlayerPosition to) {
    return to.position < from.position || (to.position == from.position && to.row <= from.row);
}

// Follows what row `where` of the first pass plays: its pattern, and the
// instrument of every channel that plays a note.
class FirstPass {
public:
    FirstPass(const std::vector<uint8_t>& module, SongSummary& summary) : module_(module), summary_(summary) {
        for (uint8_t c = 0; c < fm::ChannelCount; ++c) instrument_[c] = c;
    }

    void Played(fm::PlayerPosition where) {
        const uint8_t pattern = module_[fm::OrderListOffset + where.position];
        summary_.patterns.insert(pattern);
        const size_t row = fm::PatternsOffset + size_t(fm::PatternBytes) * pattern + size_t(fm::RowBytes) * where.row;
        for (uint8_t c = 0; c < fm::ChannelCount; ++c) {
            const uint8_t note = Byte(row + fm::CellBytes * c), effect = Byte(row + fm::CellBytes * c + 1);
            if (note == fm::NoteInstrument) instrument_[c] = effect & 0x7F;
            if (note >= fm::NoteFirst && note <= fm::NoteLast) summary_.instruments.insert(instrument_[c]);
        }
    }

private:
    uint8_t Byte(size_t offset) const { return offset < module_.size() ? module_[offset] : 0; }

    const std::vector<uint8_t>& module_;
    SongSummary& summary_;
    uint8_t instrument_[fm::ChannelCount];
};

std::vector<uint8_t> OrderUpToFirstJump(const std::vector<uint8_t>& module) {
    std::vector<uint8_t> order;
    for (uint8_t p = 0; p < fm::PositionCount; ++p) {
        order.push_back(module[fm::OrderListOffset + p]);
        if (order.back() > fm::OrderLastPattern) break;
    }
    return order;
}

}  // namespace

SongSummary SummariseSong(const std::vector<uint8_t>& module, uint32_t passes) {
    SongSummary summary;
    summary.order = OrderUpToFirstJump(module);
    FirstPass first(module, summary);
    fm::PlayerStart(module.data(), ModuleLength(module));
    uint64_t pass_start = 0;
    for (uint64_t tick = 1; fm::PlayerActive() && summary.pass_ends.size() < passes; ++tick) {
        const fm::PlayerPosition before = fm::PlayerWhere();
        fm::PlayerTick();
        const fm::PlayerPosition after = fm::PlayerWhere();
        if (tick > pass_start + PassLimitTicks) {
            summary.endless = true;
            summary.pass_ends.push_back(tick);
            pass_start = tick;
            continue;
        }
        if (after.position == before.position && after.row == before.row) continue;
        if (summary.pass_ends.empty()) first.Played(before);
        if (!StartsAgain(before, after)) continue;
        pass_start = tick + fm::PlayerSpeed();
        summary.pass_ends.push_back(pass_start);
    }
    fm::PlayerStop();
    return summary;
}

std::string SummaryText(const SongSummary& summary) {
    auto hex_list = [](auto begin, auto end) {
        std::string text;
        char hex[4];
        for (auto it = begin; it != end; ++it) {
            std::snprintf(hex, sizeof hex, "%02X", unsigned(*it));
            if (!text.empty()) text += ' ';
            text += hex;
        }
        return text;
    };
    const uint64_t pass_ticks = summary.pass_ends.empty() ? 0 : summary.pass_ends.front() - 1;
    std::string text;
    text += "order list:  " + hex_list(summary.order.begin(), summary.order.end()) + "\n";
    text += "patterns:    " + hex_list(summary.patterns.begin(), summary.patterns.end()) + "\n";
    text += "instruments: " + hex_list(summary.instruments.begin(), summary.instruments.end()) + "\n";
    text += "one pass:    " + std::to_string(pass_ticks) + " ticks, " +
            PlayTime(hw::model::TickSample(pass_ticks + 1, hw::model::FmCard::SampleRateHz)) +
            (summary.endless ? " (it does not start again within ten minutes)" : "") + "\n";
    return text;
}

}  // namespace app
