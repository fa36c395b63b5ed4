// titlecard on the modelled PC: the colour text screen, the BIOS key buffer and an
// FM card, shown in a window with sound, on the terminal, or headless for tests and
// captures; or the card's screens written as ANSI art.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/common_options.h"
#include "app/front_end_options.h"
#include "app/interrupt_stop.h"
#include "app/module_file.h"
#include "app/process_end.h"
#include "app/titlecard_ansi.h"
#include "app/titlecard_options.h"
#include "front/sdl/sdl_window.h"
#include "front/terminal/terminal_presenter.h"
#include "hw/model/fm/fm_card.h"
#include "hw/model/fm/fm_setup.h"
#include "hw/model/fm/opl_emulator.h"
#include "hw/model/keyboard/bios_keyboard.h"
#include "hw/model/run_control.h"
#include "hw/model/vga/screen_dumps.h"
#include "hw/model/vga/text_picture.h"
#include "hw/model/vga/text_screen.h"
#include "hw/model/vga/vga.h"
#include "output/frame_capture.h"
#include "output/video_recording.h"
#include "titlecard/entry.h"

namespace {

// --ansi and --ansi-cycle: the files, then the end of the program.
void ExportAnsiAndExit(const CLI::App& app, const app::TitleCardOptions& options) {
    std::string folder = options.ansi_cycle_folder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::string problem;
    if (!folder.empty() && !app::CheckAnsiCycleFolder(folder, &problem)) base::UsageError(app, problem);
    bool written = (options.ansi_path.empty() || app::WriteCardAnsi(options.ansi_path, &problem)) &&
                   (folder.empty() || app::WriteCardAnsiCycle(folder, &problem));
    if (!written) {
        std::fprintf(stderr, "%s: %s\n", app.get_name().c_str(), problem.c_str());
        std::exit(1);
    }
    std::exit(0);
}

// Without a display to open a window on, a user at a terminal sees the card there.
bool ShowOnTerminal(const app::TitleCardOptions& options) {
    if (options.terminal) return true;
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    return !options.common.headless && !display && ::isatty(STDOUT_FILENO);
}

// A slip of the keyboard must not put a recording or a picture in place of the module.
void RefuseOutputsOnSong(const CLI::App& app, const app::TitleCardOptions& options) {
    std::vector<std::string> outputs{options.wav_path, options.opl_log_path, options.front_end.record,
                                     options.front_end.pacing_log};
    for (const app::FrameFile& file : options.common.dumps) outputs.push_back(file.path);
    for (const app::FrameFile& file : options.common.shots) outputs.push_back(file.path);
    for (const std::string& out : outputs) {
        std::error_code ignored;
        if (!out.empty() && std::filesystem::equivalent(out, options.song_path, ignored))
            base::UsageError(app, out + " is the song module being played: give the output another name");
    }
}

hw::model::FmOptions FmOptionsOrExit(const CLI::App& app, const app::TitleCardOptions& options) {
    hw::model::FmOptions fm;
    fm.card_present = !options.no_sound;
    fm.emulator = options.emulator;
    fm.wav_path = options.wav_path;
    fm.wav_rate_hz = options.wav_rate_hz;
    fm.opl_log_path = options.opl_log_path;
    fm.realtime_audio = !options.common.headless;
    fm.frame_period = hw::model::TextFrame;
    std::string problem;
    if (!options.song_path.empty()) {
        if (!app::LoadModuleFile(options.song_path, &fm.song, &problem)) base::UsageError(app, problem);
        RefuseOutputsOnSong(app, options);
    }
    if (!hw::model::CheckFmOptions(fm, &problem)) base::UsageError(app, problem);
    return fm;
}

// The keyboard interrupt stores each press, typematic repeats included, in the BIOS buffer.
void StoreKey(const front::KeyEvent& key) {
    if (!key.pressed) return;
    uint16_t word = hw::model::BiosKeyWord(key.scan_code, key.ascii);
    if (word != 0) hw::model::TheBiosKeyBuffer().Push(word);
}

}  // namespace

int main(int argc, char** argv) {
    // First, so that no signal finds a temporary file of the output checks without its handler.
    app::StopRunOnInterrupt();
    CLI::App app{"Shows the board's title card with its music until a key is pressed.", "titlecard"};
    app::TitleCardOptions options;
    base::ExitUnlessRun(app::ParseTitleCardOptions(app, options, argc, argv));
    if (!options.ansi_path.empty() || !options.ansi_cycle_folder.empty()) ExportAnsiAndExit(app, options);

    hw::model::FmOptions fm = FmOptionsOrExit(app, options);

    hw::model::PrintDosTextOnTextScreen();
    hw::model::Run().SetProcessEnd(app::EndProcess);
    hw::model::RunControl& run = hw::model::Run();
    run.SetFrameLimit(options.common.frames);
    for (uint32_t frame : options.key_at)
        run.At(frame, [] { hw::model::TheBiosKeyBuffer().Push(hw::model::SpaceKey); });

    // The window and the recording take every frame: only the changed cells are drawn again.
    static hw::model::TextPictureCache picture_cache;
    auto picture = [](std::span<uint8_t> rgb) {
        std::span<const uint8_t> drawn = picture_cache.Render(hw::model::TheVga(), hw::model::TheTextScreen().memory);
        std::copy(drawn.begin(), drawn.end(), rgb.begin());
    };
    auto window_picture = [taken = uint64_t(0)](std::span<uint8_t> rgb) mutable {
        std::span<const uint8_t> drawn = picture_cache.Render(hw::model::TheVga(), hw::model::TheTextScreen().memory);
        return app::TakePictureIfChanged(drawn, picture_cache.version(), taken, rgb);
    };
    static output::FrameCapture capture(
        "titlecard", [] { return hw::model::TextDump(hw::model::TheTextScreen()); },
        {hw::model::TextPictureWidth, hw::model::TextPictureHeight, [](std::span<uint8_t> rgb) {
             hw::model::RenderTextScreen(hw::model::TheVga(), hw::model::TheTextScreen().memory, rgb);
         }});
    for (const app::FrameFile& dump : options.common.dumps) capture.AddDump(dump.frame, dump.path);
    for (const app::FrameFile& shot : options.common.shots) capture.AddShot(shot.frame, shot.path);
    if (!capture.empty()) run.AddObserver(&capture);

    static std::unique_ptr<front::TerminalPresenter> terminal;
    static std::unique_ptr<front::SdlWindow> window;
    if (ShowOnTerminal(options)) {
        std::string error;
        terminal = front::TerminalPresenter::Open(
            hw::model::TextFrame, [](uint16_t key) { hw::model::TheBiosKeyBuffer().Push(key); }, &error);
        if (!terminal) base::UsageError(app, error);
        run.AddObserver(terminal.get());
    } else if (!options.common.headless) {
        std::string error;
        front::WindowSettings settings =
            app::WindowSettingsFor(options.front_end, app.get_name(), hw::model::TextPictureWidth,
                                   hw::model::TextPictureHeight, hw::model::TextFrame);
        settings.on_pause = hw::model::PauseMusic;
        window = front::SdlWindow::Open(settings, window_picture, StoreKey, &error);
        if (!window)
            base::UsageError(app, error + app::NoWindowAdvice("run titlecard --terminal, or --headless (--shot, "
                                                              "--record, --wav)"));
    }

    static output::VideoRecording recording;
    if (!options.front_end.record.empty()) {
        output::RecordingSettings settings = app::RecordingSettingsFor(
            options.front_end, options.common.headless, app.get_name(), hw::model::TextPictureWidth,
            hw::model::TextPictureHeight, hw::model::TextFrame, run.frame_limit());
        settings.sample_rate_hz = fm.card_present ? hw::model::FmCard::SampleRateHz : 0;
        app::StartRecordingOrExit(app, recording, settings, picture);
        fm.sample_sink = [](const int16_t* samples, size_t count) { recording.AddSamples(samples, count); };
    }
    // The card's observer first: the recording takes the run's last samples, and the
    // window waits on the viewer only once every file is complete.
    if (std::string error; !hw::model::InstallFmCard(fm, &error)) base::UsageError(app, error);
    if (!options.front_end.record.empty()) run.AddObserver(&recording);
    if (window) run.AddObserver(window.get());
    TitleCardMain();
}
