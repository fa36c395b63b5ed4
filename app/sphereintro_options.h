// The sphere intro's command line: the common options, the ESC presses it
// schedules and its frame trace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/common_options.h"
#include "app/front_end_options.h"

namespace app {

// An ESC press is released this many retraces after it was pressed.
inline constexpr uint32_t EscReleaseDelayFrames = 3;

struct IntroOptions {
    CommonOptions common;
    FrontEndOptions front_end;
    std::vector<uint32_t> esc_at;
    bool esc_hold = false;
    std::string trace;
};

base::ParseOutcome ParseIntroOptions(CLI::App& app, IntroOptions& options, int argc, char** argv);

}  // namespace app
