// The sphere intro on the modelled PC: the command line, the keyboard events it
// schedules, the captures and the window, then the intro itself.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/common_options.h"
#include "app/front_end_options.h"
#include "app/interrupt_stop.h"
#include "app/process_end.h"
#include "app/sphereintro_options.h"
#include "front/sdl/sdl_window.h"
#include "hw/model/keyboard/keyboard_controller.h"
#include "hw/model/run_control.h"
#include "hw/model/vga/graphics_picture.h"
#include "hw/model/vga/graphics_picture_cache.h"
#include "hw/model/vga/screen_dumps.h"
#include "hw/model/vga/text_screen.h"
#include "hw/model/vga/vga.h"
#include "hw/model/virtual_clock.h"
#include "output/frame_capture.h"
#include "output/graphics_trace.h"
#include "output/video_recording.h"
#include "sphereintro/entry.h"

namespace {

// Without ESC the intro never ends: 205 frames of opening, 200 of fly-in, then
// pages of 1042 frames for ever. A recording made without a key stops after the
// fourth page, one full cycle of the text.
constexpr uint32_t OneCycleFrames = 205 + 200 + 4 * 1042;

void ScheduleKeys(const app::IntroOptions& options) {
    hw::model::KeyboardController& keyboard = hw::model::TheKeyboardController();
    for (uint32_t frame : options.esc_at) {
        hw::model::Run().At(frame, [&keyboard] { keyboard.Receive(hw::EscMakeCode); });
        hw::model::Run().At(frame + app::EscReleaseDelayFrames,
                            [&keyboard] { keyboard.Receive(hw::EscMakeCode | hw::ReleaseBit); });
    }
    if (options.esc_hold) keyboard.Receive(hw::EscMakeCode);
}

void TypeKey(const front::KeyEvent& key) {
    hw::model::KeyboardController& keyboard = hw::model::TheKeyboardController();
    if (key.extended) keyboard.Receive(hw::model::ExtendedPrefix);
    keyboard.Receive(key.pressed ? key.scan_code : uint8_t(key.scan_code | hw::ReleaseBit));
}

}  // namespace

int main(int argc, char** argv) {
    // First, so that no signal finds a temporary file of the output checks without its handler.
    app::StopRunOnInterrupt();
    CLI::App app{"The sphere intro: a turning sphere of dots and pages of text on a VGA, until ESC.", "sphereintro"};
    app::IntroOptions options;
    base::ExitUnlessRun(app::ParseIntroOptions(app, options, argc, argv));

    hw::model::Vga& vga = hw::model::TheVga();
    hw::model::PrintDosTextOnTextScreen();
    hw::model::Run().SetProcessEnd(app::EndProcess);
    const bool without_end = options.esc_at.empty() && !options.esc_hold && options.common.frames == 0;
    const bool record_one_cycle = options.common.headless && !options.front_end.record.empty() && without_end;
    hw::model::Run().SetFrameLimit(record_one_cycle ? OneCycleFrames : options.common.frames);
    ScheduleKeys(options);
    // The window and the recording take every frame: only the lines that changed are drawn again.
    static hw::model::GraphicsPictureCache picture_cache;
    auto picture = [&vga](std::span<uint8_t> rgb) {
        std::span<const uint8_t> drawn = picture_cache.Render(vga);
        std::copy(drawn.begin(), drawn.end(), rgb.begin());
    };
    auto window_picture = [&vga, taken = uint64_t(0)](std::span<uint8_t> rgb) mutable {
        return app::TakePictureIfChanged(picture_cache.Render(vga), picture_cache.version(), taken, rgb);
    };

    std::unique_ptr<front::SdlWindow> window;
    if (!options.common.headless) {
        std::string error;
        window = front::SdlWindow::Open(
            app::WindowSettingsFor(options.front_end, app.get_name(), hw::model::GraphicsPictureWidth,
                                   hw::model::GraphicsPictureHeight, hw::model::GraphicsFrame),
            window_picture, TypeKey, &error);
        if (!window) base::UsageError(app, error + app::NoWindowAdvice("run with --headless (--shot, --record)"));
    }

    static output::GraphicsTrace trace(vga, app.get_name());
    if (!options.trace.empty()) {
        std::string error;
        if (!trace.Start(options.trace, &error)) base::UsageError(app, error);
        hw::model::Run().AddObserver(&trace);
    }
    static output::FrameCapture capture(app.get_name(), [&vga] { return hw::model::GraphicsDump(vga); },
                                        {hw::model::GraphicsPictureWidth, hw::model::GraphicsPictureHeight,
                                         [&vga](std::span<uint8_t> rgb) { hw::model::RenderGraphicsPicture(vga, rgb); },
                                         [&vga](std::span<uint8_t> packed, std::span<uint8_t> palette_rgb) {
                                             hw::model::RenderGraphicsIndices(vga, packed, palette_rgb);
                                         }});
    for (const app::FrameFile& dump : options.common.dumps) capture.AddDump(dump.frame, dump.path);
    for (const app::FrameFile& shot : options.common.shots) capture.AddShot(shot.frame, shot.path);
    if (!capture.empty()) hw::model::Run().AddObserver(&capture);
    static output::VideoRecording recording;
    if (!options.front_end.record.empty()) {
        app::StartRecordingOrExit(
            app, recording,
            app::RecordingSettingsFor(options.front_end, options.common.headless, app.get_name(),
                                      hw::model::GraphicsPictureWidth, hw::model::GraphicsPictureHeight,
                                      hw::model::GraphicsFrame, hw::model::Run().frame_limit()),
            picture);
        hw::model::Run().AddObserver(&recording);
    }
    if (window) hw::model::Run().AddObserver(window.get());

    IntroMain();
}
