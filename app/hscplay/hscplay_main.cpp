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
#include "hw/host/fm/fm_card.h"
#include "hw/host/fm/module_file.h"
#include "hw/host/fm/timer_schedule.h"
#include "hw/host/process_end.h"

int main(int argc, char** argv) {
    // First, so that no signal finds a temporary file of the output checks without its handler.
    host::CatchStopSignals();
    CLI::App app{
        "Plays a song module on an emulated OPL2 FM card: on the sound device, showing the order\n"
        "position, pattern, row, speed and time, until the end, q or Ctrl-C; with --wav into a WAV\n"
        "file (or with --opl none into a register log) as fast as it renders (by default one pass\n"
        "of the song, up to where it starts again).\n"
        "Keys while playing on a terminal: space pauses, left/right go to the previous/next order\n"
        "position, 1-9 mute or unmute a channel, q quits.",
        "hscplay"};
    host::HscplayCommandLine line;
    line.path = host::StoredSongPath();  // played when no FILE is given
    host::ExitUnlessRun(host::ParseHscplayCommandLine(app, argc, argv, &line));

    if (host::PatternCount patterns = host::CountPatterns(line.module); patterns.missing > 0) {
        std::fprintf(stderr,
                     "hscplay: warning: %s lacks %d of the %d patterns its order list plays (whole or in part); "
                     "the missing rows play as silence\n",
                     line.path.c_str(), patterns.missing, patterns.played);
    }
    host::Playback playback;
    std::string problem;
    if (!playback.Start(line.playback, line.module, &problem)) {
        std::fprintf(stderr, "hscplay: %s: %s\n", line.path.c_str(), problem.c_str());
        return host::UsageExitCode;
    }
    const uint64_t pass_samples = host::TickSample(line.summary.pass_ends.front(), host::FmCard::SampleRateHz);
    // Without an emulator nothing is heard: the log is rendered like a WAV.
    const bool render = !line.playback.wav_path.empty() || line.playback.emulator == host::NoEmulatorName;
    host::EndProcess(render ? host::RenderToFile(playback) : host::PlayLive(playback, pass_samples));
}
