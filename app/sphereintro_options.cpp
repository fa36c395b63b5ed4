#include "app/sphereintro_options.h"

#include "app/common_options.h"
#include "app/front_end_options.h"

namespace app {

void AddIntroOptions(CLI::App& app, ShowRun& run) {
    const ShowProfile& profile = IntroProfile();
    AddCommonOptions(app, run.common);
    AddFrameListOption(app, "--esc-at", run.key_at,
                       "press ESC as retrace F begins and release it at retrace F+3 (repeatable)",
                       UINT32_MAX - profile.scripted_release_frames);
    app.add_flag("--esc-hold", run.key_held, "ESC is held down before the intro starts and never released");
    AddOutputPathOption(app, "--trace", run.trace,
                        "write a line a display frame: frame, display start, DAC entry 0 (R G B)");
    AddFrontEndOptions(app, run.front_end, profile);
    app.footer(WindowHelpFooter("ESC ends the intro.", "",
                                "  sphereintro                  in a window; ESC ends the show\n"
                                "  sphereintro --headless --esc-at 3000 --shot 900:page.png\n"
                                "                               no window, to the end: frame 900 as a picture"));
}

base::ParseOutcome ParseIntroOptions(CLI::App& app, ShowRun& run, int argc, char** argv) {
    AddIntroOptions(app, run);
    base::ParseOutcome parsed = ParseOptions(app, argc, argv, run.common);
    if (!parsed.run) return parsed;
    if (base::Status recording = CheckRecordingOptions(run.front_end); !recording) return base::UsageProblem(recording);
    return parsed;
}

}  // namespace app
