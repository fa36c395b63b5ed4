// The options every program of the modelled PC takes: --headless, --frames N,
// --dump F:PATH, --shot F:PATH.png (both repeatable) and --help.
//
// Use:
//     CLI::App app{"What the program does", "name"};
//     host::CommonOptions common;
//     host::AddCommonOptions(app, common);
//     std::string trace;                       // the program's own options
//     host::AddOutputPathOption(app, "--trace", trace, "...");
//     host::ParseOptionsOrExit(app, argc, argv, common);
//
// ParseOptionsOrExit prints --help to stdout and exits 0; on a bad option or an
// output path that cannot be written it prints one line "name: problem" to stderr
// and exits 2 before anything is written.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "app/cli/parse_or_exit.h"

namespace host {

// "F:PATH": a file written with the state of display frame F (frames count from 1).
struct FrameFile {
    uint32_t frame = 0;
    std::string path;
};

struct CommonOptions {
    bool headless = false;
    uint32_t frames = 0;  // 0: no limit
    std::vector<FrameFile> dumps;
    std::vector<FrameFile> shots;
};

void AddCommonOptions(CLI::App& app, CommonOptions& options);

// A repeatable option of frame numbers at which something happens (a key is
// pressed): a frame after --frames is refused like a --shot after it.
CLI::Option* AddFrameListOption(CLI::App& app, const std::string& name, std::vector<uint32_t>& frames,
                                const std::string& description, uint32_t last = UINT32_MAX);

// An option naming a file the program will write: checked like the paths of --dump.
CLI::Option* AddOutputPathOption(CLI::App& app, const std::string& name, std::string& path,
                                 const std::string& description);

// --rate HZ for the WAV file named by `wav`: 44100 or 48000 (converted by
// libsoxr), or the FM card's own 49716, which is the default.
CLI::Option* AddWavRateOption(CLI::App& app, uint32_t& rate_hz, CLI::Option* wav);

// Parses, checks every output path, and returns only if the run can go ahead.
void ParseOptionsOrExit(CLI::App& app, int argc, char** argv, CommonOptions& options);

// A frame number as options take it: a whole number from 1 to 2^32 - 1.
bool ParseFrameNumber(const std::string& text, uint32_t* frame);

// Checks an option's value is a frame number no larger than `last`; for CLI::Option::check.
CLI::Validator FrameNumberCheck(uint32_t last = UINT32_MAX);

// "F:PATH" split at the first colon.
bool ParseFrameFile(const std::string& text, FrameFile* file, std::string* problem);

}  // namespace host
