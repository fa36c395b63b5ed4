#include "app/front_end_options.h"

#include <unistd.h>

#include "app/common_options.h"
#include "app/presenters.h"

namespace app {

namespace {

constexpr int MaxScale = 8;

}  // namespace

void AddFrontEndOptions(CLI::App& app, FrontEndOptions& options, const ShowProfile& profile) {
    app.add_flag("--fullscreen", options.fullscreen, "start in fullscreen (Alt+Enter or F11 toggles it)");
    app.add_option("--scale", options.scale, "a window N times the picture's 4:3 size (640x480 or 720x540)")
        ->type_name("N")
        ->check(WholeNumberCheck(1, MaxScale));
    AddOutputPathOption(app, "--pacing-log", options.pacing_log,
                        "write a line a display frame: frame, when due and when shown (microseconds)");
    app.add_flag("--close-at-end", options.close_at_end,
                 "close the window when the program ends instead of showing the screen it leaves");
    AddOutputPathOption(app, "--record", options.record,
                        "record every display frame and the sound as a lossless video (.mkv or .mp4)")
        ->type_name("FILE.mkv");
    for (const PresenterKind& kind : PresenterKinds()) {
        if (kind.option.empty() || !CanShow(kind, profile)) continue;
        std::string option(kind.option);
        app.add_flag_callback(
               option, [&options, option] { options.presenters.insert(option); }, std::string(kind.help))
            ->excludes("--headless");
    }
}

std::string WindowHelpFooter(const std::string& program_keys, const std::string& notes, const std::string& examples) {
    return "Keys in a window: Alt+Enter or F11 fullscreen and back; Ctrl+F5 or F12 a PNG of the picture in\n"
           "the working folder; Pause stops the run and its sound until Pause again. " +
           program_keys +
           "\n"
           "When the program has ended, the window shows the screen it leaves until a key is pressed or the\n"
           "window is closed (with --close-at-end it closes at once).\n" +
           (notes.empty() ? "" : notes + "\n") + "\nExamples:\n" + examples;
}

output::RecordingSettings RecordingSettingsFor(const FrontEndOptions& options, const ShowProfile& profile,
                                               bool headless, uint64_t total_frames) {
    output::RecordingSettings settings;
    settings.path = options.record;
    settings.width = profile.picture_width;
    settings.height = profile.picture_height;
    settings.frame_period = profile.frame_period;
    settings.total_frames = total_frames;
    settings.show_progress = headless && isatty(STDERR_FILENO);
    return settings;
}

}  // namespace app
