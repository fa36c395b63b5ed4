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
#include "app/sphereintro_options.h"
#include "hw/model/keyboard/keyboard_controller.h"
#include "output/frame_capture.h"
#include "output/graphics_trace.h"
#include "front/sdl/sdl_window.h"
#include "output/video_recording.h"
#include "app/process_end.h"
#include "hw/model/run_control.h"
#include "hw/model/vga/graphics_picture.h"
#include "hw/model/vga/graphics_picture_cache.h"
#include "hw/model/vga/screen_dumps.h"
#include "hw/model/vga/text_screen.h"
#include "hw/model/vga/vga.h"
#include "hw/model/virtual_clock.h"
#include "sphereintro/entry.h"

namespace {

// Without ESC the intro never ends: 205 frames of opening, 200 of fly-in, then
// pages of 1042 frames for ever. A recording made without a key stops after the
// fourth page, one full cycle of the text.
constexpr uint32_t OneCycleFrames = 205 + 200 + 4 * 1042;

void ScheduleKeys(const host::IntroOptions& options) {
    host::KeyboardController& keyboard = host::TheKeyboardController();
    for (uint32_t frame : options.esc_at) {
        host::Run().At(frame, [&keyboard] { keyboard.Receive(host::EscMakeCode); });
        host::Run().At(frame + host::EscReleaseDelayFrames,
                       [&keyboard] { keyboard.Receive(host::EscMakeCode | host::ReleaseBit); });
    }
    if (options.esc_hold) keyboard.Receive(host::EscMakeCode);
}

void TypeKey(const host::KeyEvent& key) {
    host::KeyboardController& keyboard = host::TheKeyboardController();
    if (key.extended) keyboard.Receive(host::ExtendedPrefix);
    keyboard.Receive(key.pressed ? key.scan_code : uint8_t(key.scan_code | host::ReleaseBit));
}

}  // namespace

int main(int argc, char** argv) {
    // First, so that no signal finds a temporary file of the output checks without its handler.
    host::StopRunOnInterrupt();
    CLI::App app{"The sphere intro: a turning sphere of dots and pages of text on a VGA, until ESC.", "sphereintro"};
    host::IntroOptions options;
    host::ExitUnlessRun(host::ParseIntroOptions(app, options, argc, argv));

    host::Vga& vga = host::TheVga();
    host::PrintDosTextOnTextScreen();
    host::Run().SetProcessEnd(host::EndProcess);
    const bool without_end = options.esc_at.empty() && !options.esc_hold && options.common.frames == 0;
    const bool record_one_cycle = options.common.headless && !options.front_end.record.empty() && without_end;
    host::Run().SetFrameLimit(record_one_cycle ? OneCycleFrames : options.common.frames);
    ScheduleKeys(options);
    // The window and the recording take every frame: only the lines that changed are drawn again.
    static host::GraphicsPictureCache picture_cache;
    auto picture = [&vga](std::span<uint8_t> rgb) {
        std::span<const uint8_t> drawn = picture_cache.Render(vga);
        std::copy(drawn.begin(), drawn.end(), rgb.begin());
    };
    auto window_picture = [&vga, taken = uint64_t(0)](std::span<uint8_t> rgb) mutable {
        return host::TakePictureIfChanged(picture_cache.Render(vga), picture_cache.version(), taken, rgb);
    };

    std::unique_ptr<host::SdlWindow> window;
    if (!options.common.headless) {
        std::string error;
        window =
            host::SdlWindow::Open(host::WindowSettingsFor(options.front_end, app.get_name(), host::GraphicsPictureWidth,
                                                          host::GraphicsPictureHeight, host::GraphicsFrame),
                                  window_picture, TypeKey, &error);
        if (!window) host::UsageError(app, error + host::NoWindowAdvice("run with --headless (--shot, --record)"));
    }

    static host::GraphicsTrace trace(vga, app.get_name());
    if (!options.trace.empty()) {
        std::string error;
        if (!trace.Start(options.trace, &error)) host::UsageError(app, error);
        host::Run().AddObserver(&trace);
    }
    static host::FrameCapture capture(app.get_name(), [&vga] { return host::GraphicsDump(vga); },
                                      {host::GraphicsPictureWidth, host::GraphicsPictureHeight,
                                       [&vga](std::span<uint8_t> rgb) { host::RenderGraphicsPicture(vga, rgb); },
                                       [&vga](std::span<uint8_t> packed, std::span<uint8_t> palette_rgb) {
                                           host::RenderGraphicsIndices(vga, packed, palette_rgb);
                                       }});
    for (const host::FrameFile& dump : options.common.dumps) capture.AddDump(dump.frame, dump.path);
    for (const host::FrameFile& shot : options.common.shots) capture.AddShot(shot.frame, shot.path);
    if (!capture.empty()) host::Run().AddObserver(&capture);
    static host::VideoRecording recording;
    if (!options.front_end.record.empty()) {
        host::StartRecordingOrExit(
            app, recording,
            host::RecordingSettingsFor(options.front_end, options.common.headless, app.get_name(),
                                       host::GraphicsPictureWidth, host::GraphicsPictureHeight, host::GraphicsFrame,
                                       host::Run().frame_limit()),
            picture);
        host::Run().AddObserver(&recording);
    }
    if (window) host::Run().AddObserver(window.get());

    IntroMain();
}
