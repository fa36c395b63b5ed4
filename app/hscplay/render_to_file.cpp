#include "app/hscplay/render_to_file.h"

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/hscplay/progress_line.h"
#include "app/process_end.h"
#include "front/terminal/terminal_session.h"

namespace app {

void RenderToFile(Playback& playback) {
    using Clock = std::chrono::steady_clock;
    constexpr size_t BlockSamples = 4096;
    constexpr auto ProgressEvery = std::chrono::milliseconds(100);

    // Progress only for a person watching: a terminal on stderr, its cursor hidden meanwhile.
    std::unique_ptr<ProgressLine> progress;
    if (isatty(STDERR_FILENO) == 1 && front::terminal_session::Open(STDERR_FILENO, STDIN_FILENO)) {
        front::terminal_session::Take({.screen = false, .keys = false, .hide_cursor = true});
        progress = std::make_unique<ProgressLine>(stderr);
    }
    Clock::time_point shown = Clock::now();
    // A stop signal ends the rendering where it stands; the files keep what was made.
    while (!playback.finished() && CaughtStopSignal() == 0) {
        playback.Render(nullptr, BlockSamples);
        if (progress && Clock::now() - shown >= ProgressEvery) {
            progress->Show(ProgressText(playback.status(), playback.end_sample()));
            shown = Clock::now();
        }
    }
    if (progress) progress->Show(ProgressText(playback.status(), playback.end_sample()));
    progress.reset();
    front::terminal_session::Restore();
}

}  // namespace app
