// hscplay: plays a song module on the modelled FM card, on the sound device with
// its position shown, or into a WAV file as fast as it renders.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/common_options.h"
#include "app/hscplay/interrupt_flag.h"
#include "app/hscplay/play_live.h"
#include "app/hscplay/playback.h"
#include "app/hscplay/render_to_file.h"
#include "hw/host/fm/fm_card.h"
#include "hw/host/fm/fm_setup.h"
#include "hw/host/fm/module_file.h"
#include "hw/host/fm/opl_emulator.h"
#include "hw/host/present/wav_file.h"

namespace {

constexpr int ExitBadInput = host::UsageExitCode;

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

    CLI::App app{
        "Plays a song module on an emulated OPL2 FM card: on the sound device, showing the song's\n"
        "position, until the end or Ctrl-C; with --wav into a WAV file (or with --opl-log alone into\n"
        "a register log) as fast as it renders (by default one pass of the song, up to where it\n"
        "starts again).",
        "hscplay"};
    app.add_option("FILE", path, "the song module")->type_name("FILE")->required();
    CLI::Option* ticks_option = app.add_option("--ticks", ticks, "play N timer ticks (18.2 a second)")
                                    ->type_name("N")
                                    ->check(CLI::Range(uint64_t(1), uint64_t(1) << 32));
    CLI::Option* seconds_option =
        app.add_option("--seconds", seconds, "play S seconds")->type_name("S")->check(CLI::Range(0.001, 1.0e6));
    ticks_option->excludes(seconds_option);
    app.add_option("--wav", options.wav_path,
                   "write what the card plays to PATH (16-bit PCM WAV) instead of playing it")
        ->type_name("PATH");
    app.add_option("--opl-log", options.opl_log_path,
                   "write every OPL register write to PATH as 'TICK REG VAL'; without --wav as fast as the player "
                   "runs, nothing played")
        ->type_name("PATH");
    app.add_option(
           "--opl", options.emulator,
           "the OPL2 emulator: " + host::FmEmulatorList() + " (default " + host::OplEmulatorNames().front() + ")")
        ->type_name("NAME")
        ->check(CLI::IsMember(host::OplEmulatorNames()));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& error) {
        std::string what = error.what();
        for (char& c : what)
            if (c == '\n') c = ' ';
        return Fail(what + " (see --help)");
    }

    if (!options.wav_path.empty() && options.wav_path == options.opl_log_path) {
        return Fail("the WAV file and the OPL log cannot both be " + options.wav_path);
    }
    std::vector<uint8_t> module;
    if (std::string problem = host::LoadModuleFile(path, &module); !problem.empty()) return Fail(problem);
    for (const std::string* out : {&options.wav_path, &options.opl_log_path}) {
        if (out->empty()) continue;
        std::error_code ignored;
        if (std::filesystem::equivalent(*out, path, ignored)) {
            return Fail(*out + " is the song module being played: give the output another name");
        }
        if (std::string problem; !host::CheckOutputPath(*out, &problem)) return Fail(problem);
    }

    // Tick n falls on sample TickSample(n); N ticks end where tick N + 1 would fall.
    if (*ticks_option) options.end_sample = host::TickSample(ticks + 1, host::FmCard::SampleRateHz);
    if (*seconds_option) options.end_sample = static_cast<uint64_t>(std::llround(seconds * host::FmCard::SampleRateHz));
    // A log on its own is a render too, made without a chip since nobody hears it.
    const bool render = !options.wav_path.empty() || !options.opl_log_path.empty();
    options.heard = !options.wav_path.empty() || !render;
    if (options.end_sample == 0 && render) options.end_after_one_pass = true;
    if (!options.wav_path.empty() && options.end_sample > host::WavFile::MaxSamples) {
        return Fail("a WAV file holds at most " +
                    std::to_string(host::WavFile::MaxSamples / host::FmCard::SampleRateHz) +
                    " seconds (its sizes are 32-bit); ask for fewer with --ticks or --seconds");
    }

    host::CatchInterrupts();
    host::Playback playback;
    std::string problem;
    if (!playback.Start(options, module, &problem)) return Fail(path + ": " + problem);
    return render ? host::RenderToFile(playback) : host::PlayLive(playback);
}
