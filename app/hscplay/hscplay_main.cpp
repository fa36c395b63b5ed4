// hscplay: plays a song module on the modelled FM card, on the sound device with
// its position shown, or into a WAV file as fast as it renders.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/parse_or_exit.h"
#include "app/common_options.h"
#include "app/hscplay/interrupt_flag.h"
#include "app/hscplay/play_live.h"
#include "app/hscplay/playback.h"
#include "app/hscplay/render_to_file.h"
#include "app/hscplay/song_summary.h"
#include "hw/fm/hsc_player.h"
#include "hw/host/files/output_path.h"
#include "hw/host/fm/fm_card.h"
#include "hw/host/fm/fm_setup.h"
#include "hw/host/fm/module_file.h"
#include "hw/host/fm/opl_emulator.h"
#include "hw/host/present/wav_file.h"

namespace {

constexpr int ExitBadInput = host::UsageExitCode;

// The emulators, and none.
std::vector<std::string> EmulatorChoices() {
    std::vector<std::string> choices = host::OplEmulatorNames();
    choices.push_back(host::NoEmulatorName);
    return choices;
}

int Fail(const std::string& problem) {
    std::fprintf(stderr, "hscplay: %s\n", problem.c_str());
    return ExitBadInput;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    uint64_t ticks = 0;
    double seconds = 0;
    host::PlaybackOptions options;
    uint32_t loops = 0;
    double fade_seconds = 0;
    bool info = false;

    CLI::App app{
        "Plays a song module on an emulated OPL2 FM card: on the sound device, showing the order\n"
        "position, pattern, row, speed and time, until the end, q or Ctrl-C; with --wav into a WAV\n"
        "file (or with --opl none into a register log) as fast as it renders (by default one pass\n"
        "of the song, up to where it starts again).\n"
        "Keys while playing on a terminal: space pauses, left/right go to the previous/next order\n"
        "position, 1-9 mute or unmute a channel, q quits.",
        "hscplay"};
    host::AddVersionFlag(app);
    app.add_option("FILE", path, "the song module")->type_name("FILE")->required();
    CLI::Option* ticks_option = app.add_option("--ticks", ticks, "play N timer ticks (18.2 a second)")
                                    ->type_name("N")
                                    ->check(CLI::Range(uint64_t(1), uint64_t(1) << 32));
    CLI::Option* seconds_option =
        app.add_option("--seconds", seconds, "play S seconds")->type_name("S")->check(CLI::Range(0.001, 1.0e6));
    ticks_option->excludes(seconds_option);
    CLI::Option* loops_option =
        app.add_option("--loops", loops, "play N passes of the song (renders: one pass unless told)")
            ->type_name("N")
            ->check(CLI::Range(1u, 1000u))
            ->excludes(ticks_option)
            ->excludes(seconds_option);
    CLI::Option* fade_option = app.add_option("--fade", fade_seconds, "fade out over the last S seconds before the end")
                                   ->type_name("S")
                                   ->check(CLI::Range(0.001, 3600.0));
    app.add_flag("--info", info,
                 "print the module's order list, the patterns and instruments it uses and one pass's length, "
                 "without playing");
    CLI::Option* wav = app.add_option("--wav", options.wav_path,
                                      "write what the card plays to PATH (16-bit PCM WAV) instead of playing it")
                           ->type_name("PATH");
    host::AddWavRateOption(app, options.wav_rate_hz, wav);
    app.add_option("--opl-log", options.opl_log_path, "write every OPL register write to PATH as 'TICK REG VAL'")
        ->type_name("PATH");
    app.add_option("--opl", options.emulator,
                   "the OPL2 emulator: " + host::OplEmulatorList() + " (default " + host::OplEmulatorNames().front() +
                       "), or none with --opl-log alone: the log made as fast as the player runs, nothing played")
        ->type_name("NAME")
        ->check(CLI::IsMember(EmulatorChoices()));
    host::ParseOrExit(app, argc, argv);

    if (!options.wav_path.empty() && options.wav_path == options.opl_log_path) {
        return Fail("the WAV file and the OPL log cannot both be " + options.wav_path);
    }
    std::vector<uint8_t> module;
    if (std::string problem; !host::LoadModuleFile(path, &module, &problem)) return Fail(problem);
    for (const std::string* out : {&options.wav_path, &options.opl_log_path}) {
        if (out->empty()) continue;
        std::error_code ignored;
        if (std::filesystem::equivalent(*out, path, ignored)) {
            return Fail(*out + " is the song module being played: give the output another name");
        }
        if (std::string problem; !host::CheckOutputPath(*out, &problem)) return Fail(problem);
    }

    if (!fm::ModulePlayable(module.data(), host::ModuleLength(module)))
        return Fail(path + ": the module has no playable position");
    const bool no_emulator = options.emulator == host::NoEmulatorName;
    if (no_emulator && (options.opl_log_path.empty() || !options.wav_path.empty()))
        return Fail("--opl none makes no sound: it goes with --opl-log alone");
    // Without an emulator nothing is heard: the log is rendered like a WAV.
    const bool render = !options.wav_path.empty() || no_emulator;
    const host::SongSummary summary = host::SummariseSong(module, loops != 0 ? loops : 1);
    if (info) {
        std::fputs(host::SummaryText(summary).c_str(), stdout);
        return 0;
    }
    // Tick n falls on sample TickSample(n); N ticks end where tick N + 1 would fall.
    if (*ticks_option) options.end_sample = host::TickSample(ticks + 1, host::FmCard::SampleRateHz);
    if (*seconds_option) options.end_sample = static_cast<uint64_t>(std::llround(seconds * host::FmCard::SampleRateHz));
    if (*loops_option || (render && options.end_sample == 0))
        options.end_sample = host::TickSample(summary.pass_ends.back(), host::FmCard::SampleRateHz);
    if (*fade_option && options.end_sample == 0)
        return Fail("--fade needs an end: --wav, --loops, --ticks or --seconds");
    options.fade_samples = static_cast<uint64_t>(std::llround(fade_seconds * host::FmCard::SampleRateHz));
    if (!options.wav_path.empty() && options.end_sample > host::WavFile::MaxSamples) {
        return Fail("a WAV file holds at most " +
                    std::to_string(host::WavFile::MaxSamples / host::FmCard::SampleRateHz) +
                    " seconds (its sizes are 32-bit); ask for fewer with --ticks or --seconds");
    }

    if (host::PatternCount patterns = host::CountPatterns(module); patterns.missing > 0) {
        std::fprintf(stderr,
                     "hscplay: warning: %s lacks %d of the %d patterns its order list plays (whole or in part); "
                     "the missing rows play as silence\n",
                     path.c_str(), patterns.missing, patterns.played);
    }

    host::CatchInterrupts();
    host::Playback playback;
    std::string problem;
    if (!playback.Start(options, module, &problem)) return Fail(path + ": " + problem);
    const uint64_t pass_samples = host::TickSample(summary.pass_ends.front(), host::FmCard::SampleRateHz);
    int exit_code = render ? host::RenderToFile(playback) : host::PlayLive(playback, pass_samples);
    host::ReraiseInterrupt();
    return exit_code;
}
