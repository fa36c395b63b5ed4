#include "app/front_end_options.h"

#include <unistd.h>

#include <cmath>

#include "app/common_options.h"
#include "app/presenters.h"

namespace app {

namespace {

constexpr int MaxScale = 8;
constexpr double MaxEndHoldSeconds = 60;

// What --help says of the kinds of recording, and of their sound where the program has some.
std::string RecordingsHelp(bool sound) {
    return std::string("Recordings (--record FILE) are chosen by the file's name:\n"
                       "  .mp4  plays in every browser and player: H.264 High 4:2:0, each pixel a 2x2 block, shown at 4:3\n"
                       "        by its sample aspect ratio, BT.709 colours in limited range") +
           (sound ? "; AAC sound at 48000 Hz.\n" : ".\n") +
           "  .mkv  exact: lossless H.264 in RGB, every pixel as --shot draws it" +
           (sound ? ", FLAC sound at the card's\n        49716 Hz; .mp4 with --lossless is the same with ALAC sound.\n"
                  : "; so is .mp4 with --lossless.\n") +
           "  .webp .apng .gif  an endless loop without sound, rows repeated to 4:3, every colour exact. WebP\n"
           "        and APNG keep every frame (delays of 14 and 15 ms); GIF every second frame (2 and 3 cs).\n"
           "A recording holds the display frames from --from on; when the program ends by itself, the text\n"
           "screen it leaves follows, its cursor blinking, for --end-hold seconds (up to --frames).";
}

void AddRecordingOptions(CLI::App& app, FrontEndOptions& options, const ShowProfile& profile) {
    CLI::Option* record = AddOutputPathOption(app, "--record", options.record,
                                              "record the run as a video or a loop, by the file's name (below)")
                              ->type_name("FILE");
    app.add_flag("--lossless", options.lossless, "make a .mp4 recording exact, as a .mkv always is")->needs(record);
    CLI::Option* from =
        AddFrameOption(app, "--from", options.from, "record from display frame F on (default 1)")->needs(record);
    app.add_option("--end-hold", options.end_hold_seconds,
                   "hold the screen the program leaves for S seconds at a recording's end (default 3; 0: none)")
        ->type_name("S")
        ->check(NumberCheck(0, MaxEndHoldSeconds))
        ->needs(record);
    if (profile.loop_frames != 0)
        app.add_flag("--loop-cycle", options.loop_cycle,
                     "record one cycle of the show, " + std::to_string(profile.loop_frames) +
                         " display frames that loop without a seam")
            ->needs(record)
            ->excludes(from)
            ->excludes("--frames");
    const std::string help = RecordingsHelp(profile.has_card);
    app.footer(app.get_footer().empty() ? help : app.get_footer() + "\n\n" + help);
}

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
    AddRecordingOptions(app, options, profile);
    for (const PresenterKind& kind : PresenterKinds()) {
        if (kind.option.empty() || !CanShow(kind, profile)) continue;
        std::string option(kind.option);
        app.add_flag_callback(
               option, [&options, option] { options.presenters.insert(option); }, std::string(kind.help))
            ->excludes("--headless");
    }
}

base::Status CheckRecordingOptions(const FrontEndOptions& options) {
    if (options.record.empty()) return {};
    return output::ChooseRecordingFormat(options.record, options.lossless).status();
}

output::RecordingSettings RecordingSettingsFor(const FrontEndOptions& options, const ShowProfile& profile,
                                               bool headless, uint64_t last_frame) {
    output::RecordingSettings settings;
    settings.path = options.record;
    settings.lossless = options.lossless;
    settings.width = profile.picture_width;
    settings.height = profile.picture_height;
    settings.frame_period = profile.frame_period;
    settings.first_frame = options.from;
    settings.last_frame = last_frame;
    settings.ending = profile.ending;
    settings.ending_width = profile.ending_width;
    settings.ending_height = profile.ending_height;
    settings.end_hold_frames = uint64_t(std::llround(options.end_hold_seconds * profile.frame_period.rate_hz()));
    settings.show_progress = headless && isatty(STDERR_FILENO);
    return settings;
}

}  // namespace app
