#include "output/recording_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "base/messages.h"

namespace output {

namespace {

constexpr auto ShowInterval = std::chrono::milliseconds(100);
constexpr uint64_t BarWidth = 20;
constexpr int SecondsAMinute = 60;

std::string Minutes(double seconds) {
    const long whole = std::lround(std::max(seconds, 0.0));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / SecondsAMinute, whole % SecondsAMinute);
    return text;
}

}  // namespace

std::string ProgressText(const std::string& name, uint64_t frames, uint64_t total_frames, double seconds,
                         double frame_rate_hz) {
    const double speed = seconds > 0 ? double(frames) / frame_rate_hz / seconds : 0;
    char text[128];
    if (total_frames == 0) {
        std::snprintf(text, sizeof text, "  %llu frames  %.1fx real time", static_cast<unsigned long long>(frames),
                      speed);
        return "recording " + name + text;
    }
    const uint64_t done = std::min(frames, total_frames);
    const uint64_t filled = done * BarWidth / total_frames;
    const std::string bar = "[" + std::string(filled, '#') + std::string(BarWidth - filled, '.') + "]";
    const double left = frames > 0 ? double(total_frames - done) * seconds / double(frames) : 0;
    std::snprintf(text, sizeof text, " %3llu%%  %llu/%llu frames  %.1fx real time  %s left",
                  static_cast<unsigned long long>(done * 100 / total_frames), static_cast<unsigned long long>(done),
                  static_cast<unsigned long long>(total_frames), speed, frames > 0 ? Minutes(left).c_str() : "-:--");
    return "recording " + name + " " + bar + text;
}

RecordingProgress::RecordingProgress(std::string name, uint64_t total_frames, double frame_rate_hz)
    : name_(std::move(name)),
      total_frames_(total_frames),
      frame_rate_hz_(frame_rate_hz),
      started_(std::chrono::steady_clock::now()),
      shown_(started_ - ShowInterval) {}

void RecordingProgress::Update(uint64_t frames) {
    const auto now = std::chrono::steady_clock::now();
    if (now - shown_ < ShowInterval) return;
    shown_ = now;
    const double seconds = std::chrono::duration<double>(now - started_).count();
    base::ShowStatusLine(ProgressText(name_, frames, total_frames_, seconds, frame_rate_hz_));
}

void RecordingProgress::Clear() { base::ClearStatusLine(); }

}  // namespace output
