// The sphere intro on the modelled PC: the command line, the keyboard events it
// schedules, the captures and the window, then the intro itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/common_options.h"
#include "app/interrupt_stop.h"
#include "app/sphereintro_options.h"
#include "hw/host/keyboard/keyboard_controller.h"
#include "hw/host/present/frame_capture.h"
#include "hw/host/present/graphics_trace.h"
#include "hw/host/present/sdl_window.h"
#include "hw/host/process_end.h"
#include "hw/host/run_control.h"
#include "hw/host/vga/graphics_picture.h"
#include "hw/host/vga/screen_dumps.h"
#include "hw/host/vga/text_screen.h"
#include "hw/host/vga/vga.h"
#include "hw/host/virtual_clock.h"
#include "sphereintro/entry.h"

namespace {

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
    host::Run().SetFrameLimit(options.common.frames);
    ScheduleKeys(options);

    std::unique_ptr<host::SdlWindow> window;
    if (!options.common.headless) {
        std::string error;
        window = host::SdlWindow::Open(
            {"sphereintro", host::GraphicsPictureWidth, host::GraphicsPictureHeight, host::GraphicsFrame},
            [&vga](std::span<uint8_t> rgb) { host::RenderGraphicsPicture(vga, rgb); }, TypeKey, &error);
        if (!window) host::UsageError(app, error);
    }

    static host::GraphicsTrace trace(vga, app.get_name());
    if (!options.trace.empty()) {
        std::string error;
        if (!trace.Start(options.trace, &error)) host::UsageError(app, error);
        host::Run().AddObserver(&trace);
    }
    static host::FrameCapture capture(app.get_name(), [&vga] { return host::GraphicsDump(vga); },
                                      {host::GraphicsPictureWidth, host::GraphicsPictureHeight,
                                       [&vga](std::span<uint8_t> rgb) { host::RenderGraphicsPicture(vga, rgb); }});
    for (const host::FrameFile& dump : options.common.dumps) capture.AddDump(dump.frame, dump.path);
    for (const host::FrameFile& shot : options.common.shots) capture.AddShot(shot.frame, shot.path);
    if (!capture.empty()) host::Run().AddObserver(&capture);
    if (window) host::Run().AddObserver(window.get());

    IntroMain();
}
