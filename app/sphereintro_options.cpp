#include "app/sphereintro_options.h"

namespace app {

base::ParseOutcome ParseIntroOptions(CLI::App& app, IntroOptions& options, int argc, char** argv) {
    AddCommonOptions(app, options.common);
    AddFrameListOption(app, "--esc-at", options.esc_at,
                       "press ESC as retrace F begins and release it at retrace F+3 (repeatable)",
                       UINT32_MAX - EscReleaseDelayFrames);
    app.add_flag("--esc-hold", options.esc_hold, "ESC is held down before the intro starts and never released");
    AddOutputPathOption(app, "--trace", options.trace,
                        "write a line a display frame: frame, display start, DAC entry 0 (R G B)");
    AddFrontEndOptions(app, options.front_end);
    return ParseOptions(app, argc, argv, options.common);
}

}  // namespace app
