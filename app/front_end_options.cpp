#include "app/front_end_options.h"

#include <unistd.h>

#include <algorithm>

#include "app/common_options.h"
#include "app/interrupt_stop.h"
#include "hw/model/vga/text_picture.h"
#include "hw/model/vga/text_screen.h"
#include "hw/model/vga/vga.h"

namespace app {

namespace {

constexpr int MaxScale = 8;

}  // namespace

void AddFrontEndOptions(CLI::App& app, FrontEndOptions& options) {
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
}

front::WindowSettings WindowSettingsFor(const FrontEndOptions& options, const std::string& title, int width, int height,
                                        hw::model::FramePeriod period) {
    front::WindowSettings settings;
    settings.title = title;
    settings.width = width;
    settings.height = height;
    settings.frame_period = period;
    settings.fullscreen = options.fullscreen;
    settings.scale = options.scale;
    settings.pacing_log_path = options.pacing_log;
    settings.close_at_end = options.close_at_end;
    settings.interrupted = [] { return InterruptCaught(); };
    settings.ending = DrawScreenDosLeaves;
    settings.ending_width = hw::model::TextPictureWidth;
    settings.ending_height = hw::model::TextPictureHeight;
    return settings;
}

output::RecordingSettings RecordingSettingsFor(const FrontEndOptions& options, bool headless,
                                               const std::string& program, int width, int height,
                                               hw::model::FramePeriod period, uint64_t total_frames) {
    output::RecordingSettings settings;
    settings.path = options.record;
    settings.program = program;
    settings.width = width;
    settings.height = height;
    settings.frame_period = period;
    settings.total_frames = total_frames;
    settings.show_progress = headless && isatty(STDERR_FILENO);
    return settings;
}

bool TakePictureIfChanged(std::span<const uint8_t> picture, uint64_t version, uint64_t& taken, std::span<uint8_t> rgb) {
    if (version == taken) return false;
    taken = version;
    std::copy(picture.begin(), picture.end(), rgb.begin());
    return true;
}

std::string NoWindowAdvice(const std::string& alternatives) { return "; instead, " + alternatives; }

void DrawScreenDosLeaves(std::span<uint8_t> rgb, bool cursor_on) {
    const hw::model::TextScreen& screen = hw::model::TheTextScreen();
    hw::model::RenderTextScreen(hw::model::TheVga(), screen.memory, rgb);
    if (cursor_on)
        hw::model::DrawTextCursor(hw::model::TheVga(), screen.memory, screen.cursor_row, screen.cursor_column,
                                  screen.cursor_shape, rgb);
}

void StartRecordingOrExit(const CLI::App& app, output::VideoRecording& recording,
                          const output::RecordingSettings& settings, output::VideoRecording::PictureSource picture) {
    std::string error;
    if (!recording.Start(settings, std::move(picture), &error)) base::UsageError(app, error);
}

}  // namespace app
