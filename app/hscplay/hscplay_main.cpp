// hscplay: plays a song module on the modelled FM card, on the sound device with
// its position shown, or into a WAV file as fast as it renders.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/hscplay/hscplay_options.h"
#include "app/hscplay/play_live.h"
#include "app/hscplay/playback.h"
#include "app/hscplay/render_to_file.h"
#include "app/hscplay/stored_song.h"
#include "app/module_file.h"
#include "app/process_end.h"
#include "base/messages.h"
#include "hw/model/fm/fm_card.h"
#include "hw/model/fm/timer_schedule.h"

int main(int argc, char** argv) {
    // First, so that no signal finds a temporary file of the output checks without its handler.
    app::CatchStopSignals();
    CLI::App app{
        "Plays a song module on an emulated OPL2 FM card: on the sound device, showing the order\n"
        "position, pattern, row, speed and time, until the end, q or Ctrl-C; with --wav into a WAV\n"
        "file (or with --opl none into a register log or capture) as fast as it renders (by default one pass\n"
        "of the song, up to where it starts again).\n"
        "Keys while playing on a terminal: space pauses, left/right go to the previous/next order\n"
        "position, 1-9 mute or unmute a channel, q quits.",
        "hscplay"};
    base::SetProgramName(app.get_name());
    app::HscplayCommandLine line;
    line.path = app::StoredSongPath();  // played when no FILE is given
    app::ExitUnlessRun(app::ParseHscplayCommandLine(app, argc, argv, &line));

    if (app::PatternCount patterns = app::CountPatterns(line.module); patterns.missing > 0) {
        base::PrintMessage("warning: " + line.path + " lacks " + std::to_string(patterns.missing) + " of the " +
                           std::to_string(patterns.played) +
                           " patterns its order list plays (whole or in part); the missing rows play as silence");
    }
    if (line.info) app::ExitUnlessRun({false, app::SummaryText(line.summary), {}});
    app::Playback playback;
    if (base::Status started = playback.Start(line.playback, line.module); !started) app::ExitWithUsageProblem(started);
    const uint64_t pass_samples =
        hw::model::TickSample(line.summary.pass_ends.front(), hw::model::FmCard::SampleRateHz);
    // Without an emulator nothing is heard: the log is rendered like a WAV.
    const bool render = !line.playback.files.wav_path.empty() || line.playback.emulator == app::NoEmulatorName;
    if (render) {
        app::RenderToFile(playback);
    } else {
        app::PlayLive(playback, pass_samples);
    }
    // The song is silenced and the files put in place, with what was made.
    if (base::Status finished = playback.Finish(); !finished) app::ExitWithFailure(finished);
    app::EndProcess(0);
}
