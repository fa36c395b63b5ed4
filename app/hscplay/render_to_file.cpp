#include "app/hscplay/render_to_file.h"

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/hscplay/interrupt_flag.h"
#include "app/hscplay/progress_line.h"

namespace host {

int RenderToFile(Playback& playback) {
    using Clock = std::chrono::steady_clock;
    constexpr size_t BlockSamples = 4096;
    constexpr auto ProgressEvery = std::chrono::milliseconds(100);

    // Progress only for a person watching: a terminal on stderr.
    std::unique_ptr<ProgressLine> progress;
    if (isatty(STDERR_FILENO) == 1) progress = std::make_unique<ProgressLine>(stderr);
    Clock::time_point shown = Clock::now();
    while (!playback.finished()) {
        if (Interrupted()) {
            playback.Abandon();
            progress.reset();
            std::fprintf(stderr, "hscplay: interrupted; nothing written\n");
            return 130;
        }
        playback.Render(nullptr, BlockSamples);
        if (progress && Clock::now() - shown >= ProgressEvery) {
            progress->Show(ProgressText(playback.status(), playback.end_sample()));
            shown = Clock::now();
        }
    }
    if (progress) progress->Show(ProgressText(playback.status(), playback.end_sample()));
    progress.reset();
    std::string error;
    if (!playback.Finish(&error)) {
        std::fprintf(stderr, "hscplay: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace host
