#include "app/titlecard_options.h"

#include "hw/host/fm/fm_setup.h"
#include "hw/host/fm/opl_emulator.h"

namespace host {

ParseOutcome ParseTitleCardOptions(CLI::App& app, TitleCardOptions& options, int argc, char** argv) {
    AddCommonOptions(app, options.common);
    app.add_option("--key-at", options.key_at, "press the space bar as retrace F begins (repeatable)")
        ->type_name("F")
        ->check(FrameNumberCheck())
        ->take_all();
    app.add_flag("--no-sound", options.no_sound, "no FM card answers: the card is shown without music");
    AddOutputPathOption(app, "--wav", options.wav_path, "write what the FM card played as a 16-bit PCM WAV");
    AddOutputPathOption(app, "--opl-log", options.opl_log_path,
                        "write every OPL register write as a line TICK REG VAL");
    app.add_option("--song", options.song_path, "play this song module instead of the stored one")->type_name("PATH");
    app.add_option("--opl", options.emulator, "the OPL2 emulator: " + OplEmulatorList())->type_name("NAME");
    return ParseOptions(app, argc, argv, options.common);
}

}  // namespace host
