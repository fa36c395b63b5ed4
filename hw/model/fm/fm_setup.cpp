#include "hw/model/fm/fm_setup.h"

#include <cerrno>
#include <cstdio>
#include <optional>

#include "base/output_path.h"
#include "front/frame_lock.h"
#include "hw/model/fm/installed_card.h"
#include "hw/model/run_control.h"
#include "output/card_recorder.h"

namespace hw::model {

namespace {

// Follows the run: keeps the card's time with the display frames when no sound
// device drives it, and puts the recordings in place at the end.
class FmRunObserver : public RunObserver {
public:
    FmRunObserver(InstalledCard& installed, FramePeriod period) : installed_(installed), period_(period) {}

    output::CardRecorder recorder;

    void OnRetrace(uint64_t frame) override {
        const uint64_t frame_samples = SamplesBeforeFrame(frame, period_, FmCard::SampleRateHz);
        front::SdlAudio& audio = installed_.audio;
        if (audio.is_open() && audio.lost()) {
            // The card's time follows the frames from here, silently.
            std::fprintf(stderr, "%s: the sound device went away; the music goes on silently\n",
                         program_invocation_short_name);
            audio.Close();
        }
        if (audio.is_open() && !lock_) {
            // The card's time begins with the first frame's, not while the
            // window and the program get going.
            const double lead =
                audio.buffer_ms() * FmCard::SampleRateHz / 1000 + output::Resampler::LookaheadInputSamples;
            lock_.emplace(FmCard::SampleRateHz, lead);
            audio.Pause(false);
        }
        if (audio.is_open()) {
            front::FrameLock::Steer steer = lock_->OnRetrace(frame_samples, audio.source_samples());
            audio.SetSpeed(steer.speed);
            if (steer.move != 0) audio.Move(steer.move);
            return;
        }
        installed_.card->RenderUntil(frame_samples);
    }

    void OnEnd(bool by_itself) override {
        (void)by_itself;
        if (installed_.audio.is_open()) {
            installed_.audio.Close();
        } else {
            uint64_t end_frame = uint64_t(Run().frame()) + 1;
            installed_.card->RenderUntil(SamplesBeforeFrame(end_frame, period_, FmCard::SampleRateHz));
        }
        if (std::string notice = recorder.CutShortNotice(); !notice.empty()) Complain(notice);
        for (const std::string& problem : recorder.Commit()) Complain(problem);
    }

private:
    // A recording the user asked for is missing or short: say so, and end with exit code 1.
    static void Complain(const std::string& error) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.c_str());
        Run().ReportFailure();
    }

    InstalledCard& installed_;
    FramePeriod period_;
    std::optional<front::FrameLock> lock_;  // from the first retrace with a sound device
};

}  // namespace

InstalledCard& TheInstalledCard() {
    static InstalledCard installed;
    return installed;
}

bool CheckFmOptions(const FmOptions& options, std::string* error) {
    if (!options.emulator.empty()) {
        bool known = false;
        for (const std::string& name : OplEmulatorNames()) known = known || name == options.emulator;
        if (!known) {
            *error = "unknown FM emulator '" + options.emulator + "' (choose one of " + OplEmulatorList() + ")";
            return false;
        }
    }
    if (!options.wav_path.empty() && options.wav_path == options.opl_log_path) {
        *error = "the WAV file and the OPL log cannot both be " + options.wav_path;
        return false;
    }
    for (const std::string* path : {&options.wav_path, &options.opl_log_path}) {
        if (!path->empty() && !base::CheckOutputPath(*path, error)) return false;
    }
    return true;
}

bool InstallFmCard(const FmOptions& options, std::string* error) {
    InstalledCard& installed = TheInstalledCard();
    if (installed.card != nullptr) return true;
    if (!CheckFmOptions(options, error)) return false;

    // An emulator is made only for someone who listens: the sound device or a WAV file.
    const std::string name = options.emulator.empty() ? OplEmulatorNames().front() : options.emulator;
    const bool heard = options.realtime_audio || !options.wav_path.empty();
    installed.card = std::make_unique<FmCard>(heard ? MakeOplEmulator(name, FmCard::SampleRateHz) : MakeSilentOpl());
    installed.answers = options.card_present;
    installed.song = options.song;

    static FmRunObserver observer(installed, options.frame_period);
    if (!observer.recorder.Open(*installed.card, options.wav_path, options.wav_rate_hz, options.opl_log_path, error))
        return false;
    if (options.sample_sink) observer.recorder.AlsoSendSamples(*installed.card, options.sample_sink);
    Run().AddObserver(&observer);

    if (options.realtime_audio && options.card_present) {
        FmCard* card = installed.card.get();
        std::string audio_error;
        if (!installed.audio.Open(
                FmCard::SampleRateHz, [card](int16_t* out, size_t count) { card->Render(out, count); }, &audio_error,
                /*start=*/false)) {
            std::fprintf(stderr, "%s: %s; the music plays silently\n", program_invocation_short_name,
                         audio_error.c_str());
        }
    }
    return true;
}

void PauseMusic(bool paused) { TheInstalledCard().audio.Pause(paused); }

}  // namespace hw::model
