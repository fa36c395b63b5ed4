#include "app/hscplay/play_time.h"

#include <cstdio>

#include "hw/model/fm/fm_card.h"

namespace app {

std::string PlayTime(uint64_t samples) {
    const uint64_t tenths = samples * 10 / hw::model::FmCard::SampleRateHz;
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02llu.%llu", static_cast<unsigned long long>(tenths / 600),
                  static_cast<unsigned long long>(tenths / 10 % 60), static_cast<unsigned long long>(tenths % 10));
    return text;
}

}  // namespace app
