#include "app/hscplay/progress_line.h"

#include <unistd.h>

#include "app/hscplay/play_time.h"
#include "hw/fm/module_layout.h"

namespace app {

std::string LiveText(const PlaybackStatus& status, uint64_t total_samples, bool total_is_end,
                     const ListenerState& listener) {
    char text[96];
    std::snprintf(text, sizeof text, "pos %02u  pat %02X  row %02u  speed %2u  %s", unsigned(status.position.load()),
                  unsigned(status.pattern.load()), unsigned(status.row.load()), unsigned(status.speed.load()),
                  PlayTime(status.samples).c_str());
    std::string line = text;
    if (total_samples != 0)
        line += (total_is_end ? " / " : "  (a pass ") + PlayTime(total_samples) + (total_is_end ? "" : ")");
    if (listener.muted != 0) {
        line += "  muted";
        for (uint8_t c = 0; c < fm::ChannelCount; ++c)
            if (listener.muted >> c & 1) line += " " + std::to_string(c + 1);
    }
    if (listener.paused) line += "  [paused]";
    return line;
}

std::string ProgressText(const PlaybackStatus& status, uint64_t end_sample) {
    char text[96];
    std::snprintf(text, sizeof text, "position %2u  row %2u  tick %6u  %s", unsigned(status.position.load()),
                  unsigned(status.row.load()), unsigned(status.ticks.load()), PlayTime(status.samples).c_str());
    std::string line = text;
    if (end_sample != 0) {
        line += " / " + PlayTime(end_sample);
        std::snprintf(text, sizeof text, "  %3u%%", unsigned(status.samples * 100 / end_sample));
        line += text;
    }
    return line;
}

ProgressLine::ProgressLine(FILE* stream) : stream_(stream), terminal_(isatty(fileno(stream)) == 1) {}

ProgressLine::~ProgressLine() {
    if (any_ && terminal_) std::fputc('\n', stream_);
    std::fflush(stream_);
}

void ProgressLine::Show(const std::string& text) {
    if (!terminal_) {
        // Into a file or a pipe: a plain line, at most one a second.
        auto now = std::chrono::steady_clock::now();
        if (any_ && now - last_plain_ < std::chrono::seconds(1)) return;
        last_plain_ = now;
        any_ = true;
        std::fprintf(stream_, "%s\n", text.c_str());
        std::fflush(stream_);
        return;
    }
    std::string line = "\r" + text;
    // Blank out what a longer line before left behind.
    if (text.size() < shown_) line += std::string(shown_ - text.size(), ' ');
    shown_ = text.size();
    any_ = true;
    std::fputs(line.c_str(), stream_);
    std::fflush(stream_);
}

}  // namespace app
