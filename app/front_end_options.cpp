/*
 * Adds the window, recording, presenter and screensaver options to a CLI11 app, and turns the
 * parsed values into recording settings. Which options appear depends on the show's profile, and
 * conflicts between them are declared to CLI11, which refuses them in the parse. Some conflicts
 * name options by text, so AddCommonOptions must have added --headless and --frames before
 * AddFrontEndOptions runs. The screensaver window is settled last, in a callback after the parse,
 * because the environment counts only if the command line leaves room for it. After the parse,
 * CheckRecordingOptions tests the recording's name and RecordingSettingsFor builds what the
 * recorder takes.
 */
#include "app/front_end_options.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/common_options.h"
#include "app/interrupt_stop.h"
#include "app/presenters.h"

namespace app {

namespace {

constexpr int MaxScale = 8;
constexpr double MaxEndHoldSeconds = 60;

// What --help says of the kinds of recording, and of their sound where the program has some.
std::string RecordingsHelp(bool sound) {
    // The first piece is made a std::string so that each + after it joins text; two bare literals
    // cannot be added.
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
    // Added as an output path, so ParseOptions checks it together with --dump, --shot and the
    // rest. The type name set here replaces the helper's "PATH" in the help.
    CLI::Option* record = AddOutputPathOption(app, "--record", options.record,
                                              "record the run as a video or a loop, by the file's name (below)")
                              ->type_name("FILE");
    app.add_flag("--lossless", options.lossless, "make a .mp4 recording exact, as a .mkv always is")->needs(record);
    // Going through AddFrameOption is what gets --from compared with --frames: --from 200 --frames
    // 100 is refused, as it would leave nothing to record.
    CLI::Option* from =
        AddFrameOption(app, "--from", options.from, "record from display frame F on (default 1)")->needs(record);
    app.add_option("--end-hold", options.end_hold_seconds,
                   "hold the screen the program leaves for S seconds at a recording's end (default 3; 0: none)")
        ->type_name("S")
        ->check(NumberCheck(0, MaxEndHoldSeconds))
        ->needs(record);
    // Only a show with a known cycle length gets this flag. The cycle fixes both the first and the
    // last frame, hence the conflicts with --from and --frames.
    if (profile.loop_frames != 0)
        app.add_flag("--loop-cycle", options.loop_cycle,
                     "record one cycle of the show, " + std::to_string(profile.loop_frames) +
                         " display frames that loop without a seam")
            ->needs(record)
            ->excludes(from)
            ->excludes("--frames");
    const std::string help = RecordingsHelp(profile.has_card);
    // Appended to the footer already set, so the program's own footer must be set before this; one
    // set later would replace the recording help.
    app.footer(app.get_footer().empty() ? help : app.get_footer() + "\n\n" + help);
}

// Where xscreensaver names the window it made for its hack.
constexpr const char* ScreensaverWindowVariable = "XSCREENSAVER_WINDOW";

CLI::Validator WindowIdCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            uint64_t id = 0;
            return ParseWindowId(text, &id) ? ""
                                            : "'" + text + "' is not an X window id (0x and hex digits, or decimal)";
        },
        "");
}

// --root and --window-id, and the window xscreensaver names in the environment,
// which is the hack's whole screen (or its settings' preview) whatever the flags.
void AddScreensaverOptions(CLI::App& app, FrontEndOptions& options, const std::vector<CLI::Option*>& presenters) {
    front::ForeignWindow& window = options.screensaver_window;
    CLI::Option* root = app.add_flag("--root", window.root,
                                     "as a screensaver: draw into the root window (or XSCREENSAVER_WINDOW's); "
                                     "no keys, and SIGTERM ends it with exit code 0");
    // The result of ParseWindowId is not looked at here because CLI11 runs WindowIdCheck on the
    // text first, and the callback only sees an id that passed. The window is captured by
    // reference, so the options must outlive the parse.
    CLI::Option* id = app.add_option_function<std::string>(
                             "--window-id", [&window](const std::string& text) { ParseWindowId(text, &window.id); },
                             "as a screensaver: draw into the X window ID (0x... or decimal) instead, as --root does")
                          ->type_name("ID")
                          ->check(WindowIdCheck());
    // xscreensaver-settings previews a hack by adding --window-id to its --root:
    // the window named wins. The window is the screensaver's: its size, its end.
    for (CLI::Option* screensaver : {root, id}) {
        // CLI11 looks these names up at once and throws if one has not been added, so this
        // function has to run after the four options exist.
        for (const char* own_window : {"--headless", "--fullscreen", "--scale", "--close-at-end"})
            screensaver->excludes(own_window);
        for (CLI::Option* other : presenters) screensaver->excludes(other);
    }
    // Headless, or on another presenter asked for, the program draws in no window.
    app.final_callback([&app, &options, &window] {
        const char* given = std::getenv(ScreensaverWindowVariable);
        // An id from --window-id is never 0, so a nonzero one means the flag was given and wins
        // over the environment.
        if (window.id != 0 || given == nullptr || app.get_option("--headless")->count() > 0 ||
            !options.presenters.empty())
            return;
        // A variable that is set but empty is refused too, as it holds no id. The error is thrown
        // as a CLI11 validation error, the same kind a bad option value gives.
        if (!ParseWindowId(given, &window.id))
            throw CLI::ValidationError(ScreensaverWindowVariable, "'" + std::string(given) + "' is not an X window id");
    });
}

}  // namespace

bool ParseWindowId(const std::string& text, uint64_t* id) {
    // A bare "0x" does not count as hexadecimal; it is read as decimal, stops at the x and is
    // refused.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    if (first == last || *first == '-' || *first == '+') return false;
    uint64_t value = 0;
    // from_chars does not accept a 0x prefix, which is why `first` was moved past it: "0x1a" is
    // read as "1a" in base 16 and gives 26. Without the prefix "1a" is refused, since reading
    // stops at the a before `last`.
    auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    // Zero is refused because the options use it for no window given. *id is written only on
    // success.
    if (error != std::errc() || end != last || value == 0 || value > UINT32_MAX) return false;
    *id = value;
    return true;
}

void AddFrontEndOptions(CLI::App& app, FrontEndOptions& options, const ShowProfile& profile) {
    app.add_flag("--fullscreen", options.fullscreen, "start in fullscreen (Alt+Enter or F11 toggles it)");
    app.add_option("--scale", options.scale, "a window N times the picture's 4:3 size (640x480 or 720x540)")
        ->type_name("N")
        ->check(WholeNumberCheck(1, MaxScale));
    // A headless run is not paced: there would be nothing to log.
    AddOutputPathOption(app, "--pacing-log", options.pacing_log,
                        "write a line a display frame: frame, when due and when shown (microseconds)")
        ->excludes("--headless");
    app.add_flag("--close-at-end", options.close_at_end,
                 "close the window when the program ends instead of showing the screen it leaves");
    AddRecordingOptions(app, options, profile);
    std::vector<CLI::Option*> presenters;
    for (const PresenterKind& kind : PresenterKinds()) {
        // A presenter without an option of its own has no flag to add, and one that cannot show
        // this program is left out of the help altogether.
        if (kind.option.empty() || !CanShow(kind, profile)) continue;
        std::string option(kind.option);
        // The lambda holds its own copy of the option's text, since it runs in the parse, after
        // this loop has ended. Giving a flag twice changes nothing, as the names go into a set.
        presenters.push_back(
            app.add_flag_callback(
                   option, [&options, option] { options.presenters.insert(option); }, std::string(kind.help))
                ->excludes("--headless"));
    }
    // Comes last because it names --fullscreen, --scale and --close-at-end and needs the list of
    // presenter flags.
    AddScreensaverOptions(app, options, presenters);
}

base::Status CheckRecordingOptions(const FrontEndOptions& options) {
    // Without --record there is nothing to check, and an empty name would not match a kind of
    // recording.
    if (options.record.empty()) return {};
    return output::ChooseRecordingFormat(options.record, options.lossless).status();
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
    // Seconds become whole display frames, rounded to the nearest: at 70 frames a second, 3
    // seconds give 210 and 0.01 seconds give 1 (from 0.7).
    settings.end_hold_frames = uint64_t(std::llround(options.end_hold_seconds * profile.frame_period.rate_hz()));
    // Output redirected to a file or a pipe gets no progress line.
    settings.show_progress = headless && isatty(STDERR_FILENO);
    // The function itself is handed over, not its result, so the recording can ask again while it
    // runs.
    settings.stop_caught = InterruptCaught;
    return settings;
}

}  // namespace app
