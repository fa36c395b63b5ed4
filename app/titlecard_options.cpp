#include "app/titlecard_options.h"

#include <string>
#include <vector>

#include "app/common_options.h"
#include "app/module_file.h"
#include "hw/model/fm/opl_emulators.h"

namespace app {

namespace {

// The exports write the stored screens without running the show: nothing a run
// would make can go with them.
void AddExportOptions(CLI::App& app, TitleCardOptions& options) {
    auto* ansi = AddOutputPathOption(app, "--ansi", options.ansi_path,
                                     "write the card's first screen as an ANSI art file and end");
    auto* ansi_cycle = app.add_option("--ansi-cycle", options.ansi_cycle_folder,
                                      "write the card's six screens as ANSI art files into DIR and end")
                           ->type_name("DIR")
                           ->check(PathCheck());
    for (auto* exporter : {ansi, ansi_cycle})
        for (const char* run_option : {"--headless", "--frames", "--dump", "--shot", "--key-at", "--no-sound", "--wav",
                                       "--opl-log", "--dro", "--song", "--opl", "--terminal"})
            exporter->excludes(run_option);
}

std::vector<std::string> EmulatorNames() {
    std::vector<std::string> names;
    for (const hw::model::OplEmulator& emulator : hw::model::OplEmulators()) names.emplace_back(emulator.name);
    return names;
}

}  // namespace

void AddTitleCardOptions(CLI::App& app, TitleCardOptions& options) {
    ShowRun& run = options.run;
    AddCommonOptions(app, run.common);
    AddFrameListOption(app, "--key-at", run.key_at, "press the space bar as retrace F begins (repeatable)");
    CLI::Option* no_sound =
        app.add_flag("--no-sound", run.card.no_sound, "no FM card answers: the card is shown without music");
    app.add_flag("--sound", run.card.sound,
                 "play the music in a screensaver's window too (--root, --window-id), where it is silent otherwise")
        ->excludes(no_sound);
    CLI::Option* wav =
        AddOutputPathOption(app, "--wav", run.card.files.wav_path, "write what the FM card played as a 16-bit PCM WAV");
    AddWavRateOption(app, run.card.files.wav_rate_hz, wav);
    AddOutputPathOption(app, "--opl-log", run.card.files.opl_log_path,
                        "write every OPL register write as a line TICK REG VAL");
    AddOutputPathOption(app, "--dro", run.card.files.dro_path,
                        "write every OPL register write as a DOSBox raw OPL capture (.dro 2.0), timed in ms")
        ->type_name("FILE.dro");
    AddInputPathOption(app, "--song", run.card.song_path, "play this song module instead of the stored one");
    app.add_option("--opl", run.card.emulator, "the OPL2 emulator: " + hw::model::OplEmulatorList())
        ->type_name("NAME")
        ->check(CLI::IsMember(EmulatorNames()));
    AddFrontEndOptions(app, run.front_end, TitleCardProfile());
    AddExportOptions(app, options);
}

base::ParseOutcome ParseTitleCardOptions(CLI::App& app, TitleCardOptions& options, int argc, char** argv) {
    AddTitleCardOptions(app, options);
    base::ParseOutcome parsed = ParseOptions(app, argc, argv, options.run.common);
    if (!parsed.run) return parsed;
    if (base::Status recording = CheckRecordingOptions(options.run.front_end); !recording)
        return base::UsageProblem(recording);
    if (options.run.card.song_path.empty()) return parsed;
    base::Result<std::vector<uint8_t>> song = LoadModuleFile(options.run.card.song_path);
    if (!song) return base::UsageProblem(song.status());
    options.run.card.song = std::move(*song);
    return parsed;
}

}  // namespace app
