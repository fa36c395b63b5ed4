#include "app/titlecard_options.h"

#include "hw/model/fm/opl_emulator.h"

namespace app {

namespace {

// The exports write the stored screens without running the show: nothing a run
// would make can go with them.
void AddExportOptions(CLI::App& app, TitleCardOptions& options) {
    auto* ansi = AddOutputPathOption(app, "--ansi", options.ansi_path,
                                     "write the card's first screen as an ANSI art file and end");
    auto* ansi_cycle = app.add_option("--ansi-cycle", options.ansi_cycle_folder,
                                      "write the card's six screens as ANSI art files into DIR and end")
                           ->type_name("DIR");
    for (auto* exporter : {ansi, ansi_cycle})
        for (const char* run_option : {"--headless", "--frames", "--dump", "--shot", "--key-at", "--no-sound", "--wav",
                                       "--opl-log", "--song", "--opl", "--terminal"})
            exporter->excludes(run_option);
}

}  // namespace

base::ParseOutcome ParseTitleCardOptions(CLI::App& app, TitleCardOptions& options, int argc, char** argv) {
    AddCommonOptions(app, options.common);
    AddFrameListOption(app, "--key-at", options.key_at, "press the space bar as retrace F begins (repeatable)");
    app.add_flag("--no-sound", options.no_sound, "no FM card answers: the card is shown without music");
    CLI::Option* wav =
        AddOutputPathOption(app, "--wav", options.wav_path, "write what the FM card played as a 16-bit PCM WAV");
    AddWavRateOption(app, options.wav_rate_hz, wav);
    AddOutputPathOption(app, "--opl-log", options.opl_log_path,
                        "write every OPL register write as a line TICK REG VAL");
    app.add_option("--song", options.song_path, "play this song module instead of the stored one")->type_name("PATH");
    app.add_option("--opl", options.emulator, "the OPL2 emulator: " + hw::model::OplEmulatorList())->type_name("NAME");
    AddFrontEndOptions(app, options.front_end);
    auto* terminal = app.add_flag("--terminal", options.terminal,
                                  "show the card on this terminal in ANSI colours (the default without a display)");
    terminal->excludes("--headless");
    AddExportOptions(app, options);
    return ParseOptions(app, argc, argv, options.common);
}

}  // namespace app
