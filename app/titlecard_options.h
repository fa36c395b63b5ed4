// The title card's command line: the common options, the key presses it
// schedules, the FM card's recordings, the song and the emulator, the terminal
// and the ANSI art exports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/common_options.h"
#include "app/front_end_options.h"

namespace app {

struct TitleCardOptions {
    CommonOptions common;
    FrontEndOptions front_end;
    std::vector<uint32_t> key_at;
    bool no_sound = false;
    std::string wav_path;
    uint32_t wav_rate_hz = 0;
    std::string opl_log_path;
    std::string song_path;
    std::string emulator;
    bool terminal = false;
    std::string ansi_path;
    std::string ansi_cycle_folder;
};

base::ParseOutcome ParseTitleCardOptions(CLI::App& app, TitleCardOptions& options, int argc, char** argv);

}  // namespace app
