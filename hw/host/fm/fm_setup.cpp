/*
 * Builds the one FM card from the options and joins it to the run. InstallFmCard checks the
 * options, makes the card, opens the recordings and hooks in an observer, and only then opens the
 * sound device. From there the card is advanced either by the device's callback or by the observer
 * at each retrace, and OnEnd puts the recordings in place. Bad options or a recording that cannot
 * be opened end the process during setup; a recording that fails at the end is reported and marks
 * the run as failed.
 */
#include "hw/host/fm/fm_setup.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/common_options.h"
#include "hw/host/fm/installed_card.h"
#include "hw/host/fm/opl_log.h"
#include "hw/host/present/wav_file.h"
#include "hw/host/run_control.h"

namespace host {

namespace {

std::string TruncatedWav() {
    // Integer division rounds down: 5,000,000 samples at 49716 Hz are 100 seconds, given as 1
    // minute.
    return "the WAV file holds only the first " + std::to_string(WavFile::MaxSamples / FmCard::SampleRateHz / 60) +
           " minutes of the run: a WAV file's sizes are 32-bit";
}

// Follows the run: keeps the card's time with the display frames when no sound
// device drives it, and puts the recordings in place at the end.
class FmRunObserver : public RunObserver {
public:
    FmRunObserver(InstalledCard& installed, FramePeriod period) : installed_(installed), period_(period) {}

    OplLog log;
    WavFile wav;
    bool log_open = false;
    bool wav_open = false;

    void OnRetrace(uint32_t frame) override {
        // The open device's callback already renders the card; rendering here too would advance
        // its time twice.
        if (installed_.audio.is_open()) return;
        installed_.card->RenderUntil(SamplesBeforeFrame(frame, period_, FmCard::SampleRateHz));
    }

    void OnEnd(bool by_itself) override {
        (void)by_itself;
        if (installed_.audio.is_open()) {
            // Closed first, because its callback feeds the recorders that are committed below.
            installed_.audio.Close();
        } else {
            // The last frame is played to its end: a run that ends in frame 99 renders up to the
            // start of frame 100. Widening before the addition keeps the frame number from
            // wrapping.
            uint64_t end_frame = uint64_t(Run().frame()) + 1;
            installed_.card->RenderUntil(SamplesBeforeFrame(end_frame, period_, FmCard::SampleRateHz));
        }
        std::string error;
        // A WAV cut short is still committed below; the complaint only adds the message and the
        // failure code. Each recording is committed on its own, so trouble with one does not lose
        // the other.
        if (wav_open && wav.truncated()) Complain(TruncatedWav());
        if (wav_open && !wav.Commit(&error)) Complain(error);
        if (log_open && !log.Commit(&error)) Complain(error);
    }

private:
    // A recording the user asked for is missing or short: say so, and end with exit code 1.
    static void Complain(const std::string& error) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.c_str());
        Run().ReportFailure();
    }

    InstalledCard& installed_;
    FramePeriod period_;
};

[[noreturn]] void FailSetup(const std::string& error) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.c_str());
    std::exit(UsageExitCode);
}

}  // namespace

InstalledCard& TheInstalledCard() {
    // Built on the first call; later calls return the same object.
    static InstalledCard installed;
    return installed;
}

std::vector<std::string> FmEmulatorNames() { return OplEmulatorNames(); }

std::string FmEmulatorList() {
    std::string list;
    // The separator goes before each name but the first, as in "nuked, satoh".
    for (const std::string& name : FmEmulatorNames()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

std::string CheckFmOptions(const FmOptions& options) {
    if (!options.emulator.empty()) {
        bool known = false;
        for (const std::string& name : FmEmulatorNames()) known = known || name == options.emulator;
        if (!known) return "unknown FM emulator '" + options.emulator + "' (choose one of " + FmEmulatorList() + ")";
    }
    // OnEnd commits the log after the WAV, so under one shared name the log would take the WAV's
    // place.
    if (!options.wav_path.empty() && options.wav_path == options.opl_log_path) {
        return "the WAV file and the OPL log cannot both be " + options.wav_path;
    }
    std::string problem;
    for (const std::string* path : {&options.wav_path, &options.opl_log_path}) {
        // An empty path means that recording is not wanted, so it is skipped rather than refused.
        if (!path->empty() && !CheckOutputPath(*path, &problem)) return problem;
    }
    return "";
}

void InstallFmCard(const FmOptions& options) {
    InstalledCard& installed = TheInstalledCard();
    // A second call changes nothing: the first card and its options stay in force.
    if (installed.card != nullptr) return;
    if (std::string error = CheckFmOptions(options); !error.empty()) FailSetup(error);

    // A chip is made only for someone who listens: the sound device or a WAV file.
    const std::string name = options.emulator.empty() ? FmEmulatorNames().front() : options.emulator;
    const bool heard = options.realtime_audio || !options.wav_path.empty();
    installed.card = std::make_unique<FmCard>(heard ? MakeOplEmulator(name, FmCard::SampleRateHz) : nullptr);
    installed.answers = options.card_present;
    installed.song = options.song;

    // Static because the run is handed its address and the recorder lambdas use it without a
    // capture; both outlast this function.
    static FmRunObserver observer(installed, options.frame_period);
    std::string error;
    if (!options.opl_log_path.empty()) {
        if (!observer.log.Open(options.opl_log_path, &error)) FailSetup(error);
        // Set only after a successful open, since OnEnd commits just the recordings marked open.
        observer.log_open = true;
        installed.card->SetWriteRecorder(
            [](uint32_t tick, uint16_t reg, uint8_t value) { observer.log.Record(tick, reg, value); });
    }
    if (!options.wav_path.empty()) {
        if (!observer.wav.Open(options.wav_path, FmCard::SampleRateHz, &error)) FailSetup(error);
        observer.wav_open = true;
        installed.card->SetSampleRecorder(
            [](const int16_t* samples, size_t count) { observer.wav.Append(samples, count); });
    }
    Run().AddObserver(&observer);

    // Opened last, because the callback may ask for samples as soon as the device runs, and the
    // recorders must be in place to catch the first of them.
    if (options.realtime_audio && options.card_present) {
        FmCard* card = installed.card.get();
        // A failure here is not fatal: while the audio is not open, OnRetrace moves the card
        // instead.
        if (!installed.audio.Open(
                FmCard::SampleRateHz, [card](int16_t* out, size_t count) { card->Render(out, count); }, &error)) {
            std::fprintf(stderr, "%s: %s; the music plays silently\n", program_invocation_short_name, error.c_str());
        }
    }
}

}  // namespace host
