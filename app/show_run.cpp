#include "app/show_run.h"

#include <signal.h>

#include <cstdlib>
#include <memory>

#include "app/presenters.h"
#include "app/process_end.h"
#include "base/messages.h"
#include "front/card_sound.h"
#include "front/live_show.h"
#include "front/sdl/sdl_audio.h"
#include "hw/model/fm/card_clock.h"
#include "hw/model/fm/installed_card.h"
#include "hw/model/run_control.h"
#include "hw/model/vga/text_screen.h"
#include "output/frame_capture.h"
#include "output/frame_trace.h"
#include "output/pacing_log.h"
#include "output/screenshot_file.h"
#include "output/video_recording.h"

namespace app {

namespace {

// Everything a run has made lives until the process ends.
struct RunParts {
    std::unique_ptr<output::FrameCapture> capture;
    std::unique_ptr<output::FrameTrace> trace;
    std::unique_ptr<front::Presenter> presenter;
    std::unique_ptr<front::SdlAudio> sound_device;
    std::unique_ptr<front::CardSound> card_sound;
    std::unique_ptr<hw::model::CardFollowsFrames> card_clock;
    std::unique_ptr<output::CardRecording> card_recording;
    std::unique_ptr<output::VideoRecording> recording;
    front::SteadyClock clock;
    std::unique_ptr<front::LiveShow> live_show;
    std::unique_ptr<output::PacingLog> pacing_log;
};

RunParts& Parts() {
    static RunParts parts;
    return parts;
}

// --frames; one seamless cycle for --loop-cycle; or a headless recording of a show
// that nothing ends: one cycle of it.
uint64_t FrameLimit(const ShowProfile& profile, const ShowRun& run) {
    if (run.front_end.loop_cycle) return profile.loop_frames;
    const bool without_end = run.key_at.empty() && !run.key_held && run.common.frames == 0;
    if (run.common.headless && !run.front_end.record.empty() && without_end) return profile.frames_without_end;
    return run.common.frames;
}

void AddCapture(const ShowProfile& profile, const ShowRun& run) {
    if (run.common.dumps.empty() && run.common.shots.empty()) return;
    Parts().capture = std::make_unique<output::FrameCapture>(
        profile.dump, output::FrameCapture::Picture{profile.picture_width, profile.picture_height, profile.picture,
                                                    profile.palette_picture});
    for (const FrameFile& dump : run.common.dumps) Parts().capture->AddDump(dump.frame, dump.path);
    for (const FrameFile& shot : run.common.shots) Parts().capture->AddShot(shot.frame, shot.path);
    hw::model::Run().AddObserver(Parts().capture.get());
}

void AddTrace(const ShowProfile& profile, const ShowRun& run) {
    if (run.trace.empty()) return;
    Parts().trace = std::make_unique<output::FrameTrace>(profile.trace_line);
    if (base::Status started = Parts().trace->Start(run.trace); !started) ExitWithUsageProblem(started);
    hw::model::Run().AddObserver(Parts().trace.get());
}

// The card, its clock (a sound device where the show is heard, else the frames)
// and its recordings, in that order: the recordings take the card's last samples.
void AddCard(const ShowProfile& profile, const ShowRun& run, bool live) {
    if (!profile.has_card) return;
    RunParts& parts = Parts();
    const CardOptions& options = run.card;
    const bool heard = live || !options.files.wav_path.empty();
    const hw::model::OplEmulator* emulator =
        options.emulator.empty() ? &hw::model::DefaultOplEmulator() : hw::model::FindOplEmulator(options.emulator);
    hw::model::FmCard& card = hw::model::InstallFmCard({!options.no_sound, heard ? emulator : nullptr, options.song});
    hw::model::InstalledCard& installed = hw::model::TheInstalledCard();
    parts.card_recording = std::make_unique<output::CardRecording>();
    if (base::Status opened = parts.card_recording->recorder.Open(card, options.files); !opened)
        ExitWithUsageProblem(opened);
    if (live && installed.answers) {
        // The device's callback renders the card: it must never wait for the disk.
        parts.card_recording->recorder.WriteOnThread();
        parts.sound_device = std::make_unique<front::SdlAudio>();
        parts.card_sound = std::make_unique<front::CardSound>(installed, *parts.sound_device, profile.frame_period);
        if (base::Status opened = parts.card_sound->Open(); !opened) {
            base::PrintMessage(opened.problem() + "; the music plays silently");
            parts.card_sound.reset();
        }
    }
    if (parts.card_sound) {
        hw::model::Run().AddObserver(parts.card_sound.get());
    } else {
        parts.card_clock = std::make_unique<hw::model::CardFollowsFrames>(card, profile.frame_period);
        hw::model::Run().AddObserver(parts.card_clock.get());
    }
    hw::model::Run().AddObserver(parts.card_recording.get());
}

void AddRecording(const ShowProfile& profile, const ShowRun& run) {
    if (run.front_end.record.empty()) return;
    RunParts& parts = Parts();
    const uint64_t last_frame = hw::model::Run().frame_limit();
    if (last_frame != 0 && run.front_end.from > last_frame)
        ExitWithUsageProblem(base::Failure("--from " + std::to_string(run.front_end.from) +
                                           " comes after the recording's last frame, " + std::to_string(last_frame) +
                                           ": give --frames"));
    output::RecordingSettings settings = RecordingSettingsFor(run.front_end, profile, run.common.headless, last_frame);
    const bool sound = parts.card_recording && hw::model::TheInstalledCard().answers;
    settings.sample_rate_hz = sound ? hw::model::FmCard::SampleRateHz : 0;
    parts.recording = std::make_unique<output::VideoRecording>();
    front::FrameSource& frame = profile.viewer_frame();
    base::Status started = parts.recording->Start(settings, [&frame](std::span<uint8_t> rgb) {
        front::Picture picture = frame.Rgb();
        std::copy(picture.rgb.begin(), picture.rgb.end(), rgb.begin());
    });
    if (!started) ExitWithUsageProblem(started);
    if (parts.card_recording) {
        output::VideoRecording* recording = parts.recording.get();
        parts.card_recording->recorder.AlsoSendSamples(
            *hw::model::TheInstalledCard().card,
            [recording](const int16_t* samples, size_t count) { recording->AddSamples(samples, count); });
    }
    hw::model::Run().AddObserver(parts.recording.get());
}

void AddLiveShow(const ShowProfile& profile, const ShowRun& run) {
    RunParts& parts = Parts();
    if (!parts.presenter) return;
    front::CardSound* sound = parts.card_sound.get();
    front::LiveShowSettings settings = LiveShowSettingsOf(profile);
    settings.clock = &parts.clock;
    settings.close_at_end = run.front_end.close_at_end;
    if (sound) settings.on_pause = [sound](bool paused) { sound->Pause(paused); };
    settings.interrupted = [] { return CaughtStopSignal() != 0; };
    if (!run.front_end.pacing_log.empty()) {
        parts.pacing_log = std::make_unique<output::PacingLog>();
        if (base::Status opened = parts.pacing_log->Open(run.front_end.pacing_log); !opened)
            ExitWithUsageProblem(opened);
        output::PacingLog* log = parts.pacing_log.get();
        settings.on_shown = [log](uint64_t frame, auto due, auto shown, auto origin) {
            log->Record(frame, due, shown, origin);
        };
    }
    // "<program>-0001.png" and on, in the current folder.
    settings.save_screenshot = [name = std::string(profile.name)](const front::Picture& shown) {
        return output::SaveScreenshot("", name, shown.width, shown.height, shown.rgb);
    };
    parts.live_show = std::make_unique<front::LiveShow>(*parts.presenter, std::move(settings));
    hw::model::Run().AddObserver(parts.live_show.get());
    // After the live show: the log holds the frames of the ending too.
    if (parts.pacing_log) hw::model::Run().AddObserver(parts.pacing_log.get());
}

}  // namespace

void RunShow(const ShowProfile& profile, const ShowRun& run) {
    hw::model::PrintDosTextOnTextScreen();
    hw::model::RunControl& control = hw::model::Run();
    control.SetProcessEnd(EndProcess);
    control.SetFrameLimit(FrameLimit(profile, run));
    for (uint32_t frame : run.key_at) profile.scripted_key(frame);
    if (run.key_held && profile.held_key) profile.held_key();

    const PresenterKind* kind = ChosenPresenter(profile, run.front_end, run.common.headless);
    if (kind != nullptr) {
        base::Result<std::unique_ptr<front::Presenter>> presenter = kind->open(profile, run.front_end);
        if (!presenter) ExitWithUsageProblem(presenter.status());
        Parts().presenter = std::move(*presenter);
    }
    // A screensaver's hack is silent unless asked, and SIGTERM is its ordinary end.
    const bool screensaver = ShowsAsScreensaver(kind, run.front_end);
    if (screensaver) EndNormallyOn(SIGTERM);
    AddCapture(profile, run);
    AddTrace(profile, run);
    AddCard(profile, run, kind != nullptr && (!screensaver || run.card.sound));
    AddRecording(profile, run);
    AddLiveShow(profile, run);
    profile.entry();
    std::abort();  // not reached: the program ends through DOS
}

}  // namespace app
