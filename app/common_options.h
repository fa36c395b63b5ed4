// The options every program of the modelled PC takes: --headless, --frames N,
// --dump F:PATH, --shot F:PATH.png (both repeatable) and --help.
//
// Use:
//     CLI::App app{"What the program does", "name"};
//     app::CommonOptions common;
//     app::AddCommonOptions(app, common);
//     std::string trace;                       // the program's own options
//     app::AddOutputPathOption(app, "--trace", trace, "...");
//     app::ExitUnlessRun(app::ParseOptions(app, argc, argv, common));
//
// ParseOptions reads the command line and checks every output path (that each
// can be written, that no two name the same file, that none is the file the run
// reads); its outcome says what to print and how to end when the run cannot go
// ahead, before anything is written.
#pragma once

#include <CLI/CLI.hpp>

#include "base/command_line.h"
#include "base/status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app {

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

// An option of one frame number at which something starts (--from): a frame after
// --frames is refused like a --shot after it.
CLI::Option* AddFrameOption(CLI::App& app, const std::string& name, uint32_t& frame, const std::string& description);

// A file or folder name as options take it: an empty name is refused, never
// taken for an option left out; for CLI::Option::check.
CLI::Validator PathCheck();

// An option naming a file the program will write: checked like the paths of --dump.
CLI::Option* AddOutputPathOption(CLI::App& app, const std::string& name, std::string& path,
                                 const std::string& description);

// An option naming a file the run reads (one a program): no output may be it.
CLI::Option* AddInputPathOption(CLI::App& app, const std::string& name, std::string& path,
                                const std::string& description);

// --rate HZ for the WAV file named by `wav`: 44100 or 48000 (converted by
// libsoxr), or the FM card's own 49716, which is the default.
CLI::Option* AddWavRateOption(CLI::App& app, uint32_t& rate_hz, CLI::Option* wav);

// Parses and checks every output path: that each can be written, and that no two
// name the same file.
base::ParseOutcome ParseOptions(CLI::App& app, int argc, char** argv, CommonOptions& options);

// A frame number as options take it: a whole number from 1 to 2^32 - 1.
bool ParseFrameNumber(const std::string& text, uint32_t* frame);

// Checks an option's value is a frame number no larger than `last`; for CLI::Option::check.
CLI::Validator FrameNumberCheck(uint32_t last = UINT32_MAX);

// The checks of every number an option takes (for CLI::Option::check): plain
// decimal, as people write numbers: digits, and in a number with a fraction a
// point with digits on both sides. A sign, a space, an exponent ("1e3"), another
// base ("0x10"), "inf" and "nan" are refused.

// A number from `min` to `max`, a fraction allowed.
CLI::Validator NumberCheck(double min, double max);

// A whole number from `min` to `max`.
CLI::Validator WholeNumberCheck(uint64_t min, uint64_t max);

// A whole number, one of `choices`.
CLI::Validator WholeNumberChoiceCheck(std::vector<uint64_t> choices);

// "F:PATH" split at the first colon.
base::Result<FrameFile> ParseFrameFile(const std::string& text);

}  // namespace app
