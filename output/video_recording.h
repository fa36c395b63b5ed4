// A lossless video of a run: every display frame at the display's exact rate, and
// the FM card's sound with it, encoded by the ffmpeg program fed through pipes
// (pictures as raw RGB on its standard input, samples as 16-bit PCM on fd 3).
// The video is H.264 in its lossless RGB mode (x264 at -qp 0: each pixel decodes
// exactly as it went in, at several hundred frames a second); .mkv carries FLAC
// sound, .mp4 ALAC. The file appears whole when the run ends, or not at all.
//
// Use:
//     VideoRecording recording;
//     if (!recording.Start(settings, picture, &error)) { print error; exit 2; }
//     Run().AddObserver(&recording);          // after the FM card's observer
//     fm.sample_sink = [&](auto* s, size_t n) { recording.AddSamples(s, n); };
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "base/status.h"
#include "hw/model/run_control.h"
#include "hw/model/virtual_clock.h"

namespace output {

struct RecordingSettings {
    std::string path;  // .mkv or .mp4
    int width = 640;   // picture size
    int height = 400;
    hw::model::FramePeriod frame_period = hw::model::GraphicsFrame;
    uint32_t sample_rate_hz = 0;  // 0: no sound track
    uint64_t total_frames = 0;    // for the progress bar; 0: not known
    bool show_progress = false;   // a progress bar on stderr (headless runs on a terminal)
};

// The ffmpeg command line that encodes the pipes into `temp_path` (for tests and messages).
std::vector<std::string> RecordingCommand(const RecordingSettings& settings, const std::string& temp_path);

// Whether `path` names a kind of recording: .mkv or .mp4.
base::Status CheckRecordingPath(const std::string& path);

class VideoRecording : public hw::model::RunObserver {
public:
    using PictureSource = std::function<void(std::span<uint8_t> rgb)>;

    VideoRecording() = default;
    ~VideoRecording() override;
    VideoRecording(const VideoRecording&) = delete;
    VideoRecording& operator=(const VideoRecording&) = delete;

    // Starts ffmpeg; a failure if it is missing or cannot start.
    base::Status Start(const RecordingSettings& settings, PictureSource picture);

    // Samples the card played, from whichever thread renders it.
    void AddSamples(const int16_t* samples, size_t count);

    void OnFrame(uint64_t frame) override;
    void OnEnd(bool by_itself) override;

private:
    void TakeSamples();
    static bool SendSome(int fd, const uint8_t* bytes, size_t size, size_t* sent);
    void Feed(const uint8_t* video, size_t video_size, bool drain_sound);
    void ShowProgress(bool last);
    base::Status Finish();
    void Abandon();

    RecordingSettings settings_;
    PictureSource picture_;
    std::vector<uint8_t> rgb_;
    std::string temp_path_;
    pid_t ffmpeg_ = 0;
    int video_fd_ = -1;
    int audio_fd_ = -1;
    int log_fd_ = -1;  // ffmpeg's messages, for the error line
    bool broken_ = false;
    uint64_t frames_ = 0;
    uint64_t samples_to_skip_ = 0;  // the card's time before the first retrace
    std::mutex samples_mutex_;
    std::vector<int16_t> samples_;
    std::vector<int16_t> taken_;
    std::vector<uint8_t> audio_bytes_;  // waiting for the sound pipe
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point last_progress_;
};

}  // namespace output
