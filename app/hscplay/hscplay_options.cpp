#include "app/hscplay/hscplay_options.h"

#include "hw/host/files/output_path.h"
#include "hw/host/fm/fm_card.h"
#include "hw/host/fm/fm_setup.h"
#include "hw/host/fm/module_file.h"
#include "hw/host/fm/opl_emulator.h"
#include "hw/host/present/wav_file.h"

namespace host {

namespace {

// The longest run asked for by time or by ticks: a little over a week.
constexpr double MaxSeconds = 1.0e6;

struct Lengths {
    uint64_t ticks = 0;
    double seconds = 0;
    CLI::Option* ticks_option = nullptr;
    CLI::Option* seconds_option = nullptr;
};

void AddOptions(CLI::App& app, HscplayCommandLine* line, Lengths* lengths) {
    PlaybackOptions& options = line->playback;
    app.add_option("FILE", line->path, "the song module")->type_name("FILE")->required();
    lengths->ticks_option = app.add_option("--ticks", lengths->ticks, "play N timer ticks (18.2 a second)")
                                ->type_name("N")
                                ->check(WholeNumberCheck(1, uint64_t(1) << 32));
    lengths->seconds_option = app.add_option("--seconds", lengths->seconds, "play S seconds")
                                  ->type_name("S")
                                  ->check(NumberCheck(0.001, MaxSeconds));
    lengths->ticks_option->excludes(lengths->seconds_option);
    app.add_option("--wav", options.wav_path,
                   "write what the card plays to PATH (16-bit PCM WAV) instead of playing it")
        ->type_name("PATH");
    app.add_option("--opl-log", options.opl_log_path, "write every OPL register write to PATH as 'TICK REG VAL'")
        ->type_name("PATH");
    app.add_option("--opl", options.emulator,
                   "the OPL2 emulator: " + OplEmulatorList() + " (default " + OplEmulatorNames().front() + ")")
        ->type_name("NAME")
        ->check(CLI::IsMember(OplEmulatorNames()));
    app.footer(OutputFilesHelp);
}

std::string CheckOutputs(const HscplayCommandLine& line) {
    const PlaybackOptions& options = line.playback;
    std::string problem;
    for (const std::string* out : {&options.wav_path, &options.opl_log_path})
        if (!out->empty() && !CheckOutputPath(*out, &problem)) return problem;
    return SameFileProblem({options.wav_path, options.opl_log_path}, line.path);
}

// Tick n falls on sample TickSample(n); N ticks end where tick N + 1 would fall.
std::string SetEnd(const Lengths& lengths, PlaybackOptions* options) {
    if (*lengths.ticks_option) options->end_sample = TickSample(lengths.ticks + 1, FmCard::SampleRateHz);
    if (*lengths.seconds_option)
        options->end_sample = static_cast<uint64_t>(std::llround(lengths.seconds * FmCard::SampleRateHz));
    if (options->end_sample == 0 && !options->wav_path.empty()) options->end_after_one_pass = true;
    if (!options->wav_path.empty() && options->end_sample > WavFile::MaxSamples)
        return "a WAV file holds at most " + std::to_string(WavFile::MaxSamples / FmCard::SampleRateHz) +
               " seconds (its sizes are 32-bit); ask for fewer with --ticks or --seconds";
    return "";
}

}  // namespace

ParseOutcome ParseHscplayCommandLine(CLI::App& app, int argc, char** argv, HscplayCommandLine* line) {
    Lengths lengths;
    AddOptions(app, line, &lengths);
    if (ParseOutcome parsed = ParseArguments(app, argc, argv); !parsed.run) return parsed;
    if (std::string problem; !LoadModuleFile(line->path, &line->module, &problem)) return UsageProblem(app, problem);
    if (std::string problem = CheckOutputs(*line); !problem.empty()) return UsageProblem(app, problem);
    if (std::string problem = SetEnd(lengths, &line->playback); !problem.empty()) return UsageProblem(app, problem);
    return {};
}

}  // namespace host
