/*
 * Reads hscplay's command line into a song ready to play: options, the loaded module, its summary
 * and the sample at which playing ends. AddOptions binds the options to the caller's structure and
 * to a local Lengths, and ParseHscplayCommandLine then goes from the module through the output
 * checks to the summary. SetEnd comes last because it needs that summary to turn passes into
 * samples. Each step returns a usage problem at the first failure, so later steps can count on
 * earlier ones.
 */
#include "app/hscplay/hscplay_options.h"

#include <cmath>

#include "app/common_options.h"
#include "app/module_file.h"
#include "base/output_path.h"
#include "hw/fm/hsc_player.h"
#include "hw/model/fm/fm_card.h"
#include "hw/model/fm/opl_emulators.h"
#include "hw/model/fm/timer_schedule.h"
#include "output/wav_file.h"

namespace app {

namespace {

// The longest run asked for by time: a little over eleven days.
constexpr double MaxSeconds = 1.0e6;
// One hour.
constexpr double MaxFadeSeconds = 3600;
constexpr uint64_t MaxLoops = 1000;

// The emulators, and none.
std::vector<std::string> EmulatorChoices() {
    // Built from the emulator list, so an emulator added there is accepted by --opl without a
    // change here.
    std::vector<std::string> choices;
    for (const hw::model::OplEmulator& emulator : hw::model::OplEmulators()) choices.emplace_back(emulator.name);
    choices.push_back(NoEmulatorName);
    return choices;
}

// The length options as given. The option pointers belong to the app and tell whether an option
// was used, which the values alone leave to their zero defaults.
struct Lengths {
    uint64_t ticks = 0;
    double seconds = 0;
    uint32_t loops = 0;
    double fade_seconds = 0;
    bool info = false;
    CLI::Option* ticks_option = nullptr;
    CLI::Option* seconds_option = nullptr;
    CLI::Option* loops_option = nullptr;
    CLI::Option* fade_option = nullptr;
};

void AddLengthOptions(CLI::App& app, Lengths* lengths) {
    lengths->ticks_option = app.add_option("--ticks", lengths->ticks, "play N timer ticks (18.2 a second)")
                                ->type_name("N")
                                ->check(WholeNumberCheck(1, uint64_t(1) << 32));
    lengths->seconds_option = app.add_option("--seconds", lengths->seconds, "play S seconds")
                                  ->type_name("S")
                                  ->check(NumberCheck(0.001, MaxSeconds));
    // --ticks, --seconds and --loops each set the end, so no two of them may be given together;
    // --fade goes with any of them.
    lengths->ticks_option->excludes(lengths->seconds_option);
    lengths->loops_option =
        app.add_option("--loops", lengths->loops, "play N passes of the song (renders: one pass unless told)")
            ->type_name("N")
            ->check(WholeNumberCheck(1, MaxLoops))
            ->excludes(lengths->ticks_option)
            ->excludes(lengths->seconds_option);
    lengths->fade_option =
        app.add_option("--fade", lengths->fade_seconds, "fade out over the last S seconds before the end")
            ->type_name("S")
            ->check(NumberCheck(0.001, MaxFadeSeconds));
    app.add_flag("--info", lengths->info,
                 "print the module's order list, the patterns and instruments it uses and one pass's length, "
                 "without playing");
}

void AddOptions(CLI::App& app, HscplayCommandLine* line, Lengths* lengths) {
    PlaybackOptions& options = line->playback;
    base::AddVersionFlag(app);
    // A positional shows its name; a type name would say it twice ("FILE FILE").
    app.add_option("FILE", line->path, "the song module (without one, the stored song)")
        ->type_name("")
        ->check(PathCheck());
    AddLengthOptions(app, lengths);
    // The output paths use plain add_option, not AddOutputPathOption, because hscplay does not go
    // through ParseOptions, which is what reads that helper's record. CheckOutputs makes the same
    // kind of checks for them.
    CLI::Option* wav = app.add_option("--wav", options.files.wav_path,
                                      "write what the card plays to PATH (16-bit PCM WAV) instead of playing it")
                           ->type_name("PATH")
                           ->check(PathCheck());
    AddWavRateOption(app, options.files.wav_rate_hz, wav);
    app.add_option("--opl-log", options.files.opl_log_path, "write every OPL register write to PATH as 'TICK REG VAL'")
        ->type_name("PATH")
        ->check(PathCheck());
    app.add_option("--dro", options.files.dro_path,
                   "write every OPL register write as a DOSBox raw OPL capture (.dro 2.0), timed in ms")
        ->type_name("FILE.dro")
        ->check(PathCheck());
    app.add_option("--opl", options.emulator,
                   "the OPL2 emulator: " + hw::model::OplEmulatorList() + " (default " +
                       std::string(hw::model::DefaultOplEmulator().name) +
                       "), or none with --opl-log or --dro alone: the captures made as fast as the player runs, "
                       "nothing played")
        ->type_name("NAME")
        ->check(CLI::IsMember(EmulatorChoices()));
    app.footer(
        "Examples:\n"
        "  hscplay song.hsc             play it on the sound device, with its position\n"
        "  hscplay song.hsc --wav song.wav --loops 2 --fade 3\n"
        "                               two passes into a WAV file, the last 3 seconds faded out");
}

base::Status CheckOutputs(const HscplayCommandLine& line) {
    const output::CardFiles& files = line.playback.files;
    for (const std::string* out : {&files.wav_path, &files.opl_log_path, &files.dro_path}) {
        // An empty path is an output not asked for, since PathCheck refuses an empty name that was
        // given.
        if (out->empty()) continue;
        if (base::Status writable = base::CheckOutputPath(*out); !writable) return writable;
    }
    // The song's own path goes in as the input, so that no output can overwrite the module being
    // played.
    return base::CheckDistinctOutputs({files.wav_path, files.opl_log_path, files.dro_path}, line.path);
}

// Tick n falls on sample TickSample(n); N ticks end where tick N + 1 would fall.
base::Status SetEnd(const Lengths& lengths, const SongSummary& summary, PlaybackOptions* options) {
    const bool no_emulator = options->emulator == NoEmulatorName;
    const bool captured = !options->files.opl_log_path.empty() || !options->files.dro_path.empty();
    // With "none" there must be a register log or a capture to write, and no WAV file, which would
    // have no sound to hold.
    if (no_emulator && (!captured || !options->files.wav_path.empty()))
        return base::Failure("--opl none makes no sound: it goes with --opl-log or --dro alone");
    // Without an emulator nothing is heard: the captures are rendered like a WAV.
    const bool render = !options->files.wav_path.empty() || no_emulator;
    // One tick more than asked: --ticks 1 ends where tick 2 would fall, so tick 1 sounds for its
    // full length.
    if (*lengths.ticks_option)
        options->end_sample = hw::model::TickSample(lengths.ticks + 1, hw::model::FmCard::SampleRateHz);
    // 2.5 seconds at 49716 Hz give 124290 samples. The least value accepted, 0.001, rounds to 50,
    // so the end cannot become 0, which stands for no end.
    if (*lengths.seconds_option)
        options->end_sample = static_cast<uint64_t>(std::llround(lengths.seconds * hw::model::FmCard::SampleRateHz));
    // The summary was made for the number of passes asked for, or one, so its last entry is the
    // end wanted. A render without any length gets one pass here; live playing without one keeps
    // the end at 0.
    if (*lengths.loops_option || (render && options->end_sample == 0))
        options->end_sample = hw::model::TickSample(summary.pass_ends.back(), hw::model::FmCard::SampleRateHz);
    // The fade is counted back from the end, so it has to come after the choices above.
    if (*lengths.fade_option && options->end_sample == 0)
        return base::Failure("--fade needs an end: --wav, --loops, --ticks or --seconds");
    // Without --fade this is 0 samples; --fade 3 gives 149148.
    options->fade_samples = static_cast<uint64_t>(std::llround(lengths.fade_seconds * hw::model::FmCard::SampleRateHz));
    if (!options->files.wav_path.empty() && options->end_sample > output::WavFile::MaxSamples)
        return base::Failure("a WAV file holds at most " +
                             std::to_string(output::WavFile::MaxSamples / hw::model::FmCard::SampleRateHz) +
                             " seconds (its sizes are 32-bit); ask for fewer with --ticks or --seconds");
    return {};
}

}  // namespace

base::ParseOutcome ParseHscplayCommandLine(CLI::App& app, int argc, char** argv, HscplayCommandLine* line) {
    // The length options write into this local, so the app must not be parsed again once this
    // function has returned.
    Lengths lengths;
    AddOptions(app, line, &lengths);
    if (base::ParseOutcome parsed = base::ParseArguments(app, argc, argv); !parsed.run) return parsed;
    // Reached when no FILE was given and the caller's default path was empty too.
    if (line->path.empty())
        return base::UsageProblem(base::Failure("no FILE given, and the stored song cannot be found"));
    base::Result<std::vector<uint8_t>> module = LoadModuleFile(line->path);
    if (!module) return base::UsageProblem(module.status());
    line->module = std::move(*module);
    if (base::Status outputs = CheckOutputs(*line); !outputs) return base::UsageProblem(outputs);
    // Tested before the summary, which has to follow the song from a position that can be played.
    if (!fm::ModulePlayable(line->module.data(), ModuleLength(line->module)))
        return base::UsageProblem(base::Failure(line->path + ": the module has no playable position"));
    // The passes are 0 when --loops is left out, and one is measured then. With --loops 3 the
    // summary covers three, and SetEnd takes the end of the last.
    line->summary = SummariseSong(line->module, lengths.loops != 0 ? lengths.loops : 1);
    line->info = lengths.info;
    // --info plays nothing, so it returns before SetEnd and is not refused for a --fade without an
    // end.
    if (line->info) return {};
    if (base::Status end = SetEnd(lengths, line->summary, &line->playback); !end) return base::UsageProblem(end);
    return {};
}

}  // namespace app
