#include "app/titlecard_options.h"

#include <string>
#include <vector>

#include "app/common_options.h"
#include "app/front_end_options.h"
#include "app/module_file.h"
#include "hw/model/fm/opl_emulators.h"

namespace app {

namespace {

// The exports write the stored screens without running the show: nothing a run
// would make can go with them, so they take no option but each other.
void AddExportOptions(CLI::App& app, TitleCardOptions& options) {
    AddOutputPathOption(app, "--ansi", options.ansi_path, "write the card's first screen as an ANSI art file and end");
    app.add_option("--ansi-cycle", options.ansi_cycle_folder,
                   "write the card's six screens as ANSI art files into DIR and end")
        ->type_name("DIR")
        ->check(PathCheck());
}

// An export given with an option of a run: a problem naming both.
base::Status CheckExportsStandAlone(const CLI::App& app) {
    const char* exports[] = {"--ansi", "--ansi-cycle"};
    const char* given = nullptr;
    for (const char* name : exports)
        if (app.count(name) > 0) given = given ? given : name;
    if (!given) return {};
    for (const CLI::Option* option : app.get_options()) {
        const std::string name = option->get_name();
        if (option->count() == 0 || name == exports[0] || name == exports[1]) continue;
        return base::Failure(std::string(given) + " stands alone: it takes no " + name);
    }
    return {};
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
    app.footer(WindowHelpFooter(
        "Any other key ends the card.",
        "--ansi and --ansi-cycle stand alone: they write the stored screens and end, with no other option.",
        "  titlecard                    in a window with its music; a key ends it\n"
        "  titlecard --headless --frames 2000 --key-at 700 --wav card.wav\n"
        "                               no window: the music of a run with a key at frame 700, as a WAV"));
}

base::ParseOutcome ParseTitleCardOptions(CLI::App& app, TitleCardOptions& options, int argc, char** argv) {
    AddTitleCardOptions(app, options);
    base::ParseOutcome parsed = ParseOptions(app, argc, argv, options.run.common);
    if (!parsed.run) return parsed;
    if (base::Status recording = CheckRecordingOptions(options.run.front_end); !recording)
        return base::UsageProblem(recording);
    if (base::Status alone = CheckExportsStandAlone(app); !alone) return base::UsageProblem(alone);
    if (options.run.card.song_path.empty()) return parsed;
    base::Result<std::vector<uint8_t>> song = LoadModuleFile(options.run.card.song_path);
    if (!song) return base::UsageProblem(song.status());
    options.run.card.song = std::move(*song);
    return parsed;
}

}  // namespace app
