// A recording of a run: every display frame from the first asked for, at the
// display's exact rate, with the FM card's sound; and when the program ends by
// itself, the screen DOS leaves with its cursor blinking, held as long as asked
// (up to the run's frame limit), as a window shows it. The ffmpeg program encodes
// it, fed through pipes (pictures as raw RGB on its standard input, samples as
// 16-bit PCM on fd 3), into the kind of file the name chooses (recording_format.h).
// The file follows the rules of every output (base/atomic_file.h): ffmpeg writes
// the temporary file beside the target, which is synced and renamed into place
// when the run ends, or removed. A stop signal gives the encoder a few seconds to
// take what is left and end; one that does not is stopped, and its file removed.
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
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/status.h"
#include "hw/model/run_control.h"
#include "hw/model/virtual_clock.h"
#include "output/recording_format.h"
#include "output/recording_progress.h"

namespace output {

struct RecordingSettings {
    std::string path;
    bool lossless = false;  // an .mp4 made exact
    int width = 640;        // the program's picture
    int height = 400;
    hw::model::FramePeriod frame_period = hw::model::GraphicsFrame;
    uint32_t sample_rate_hz = 0;  // 0: no sound track
    uint64_t first_frame = 1;     // the first display frame recorded
    uint64_t last_frame = 0;      // the run's frame limit; 0: none
    // The screen DOS leaves (ending_width x ending_height RGB), its cursor on or
    // off, and how many display frames hold it; none: no ending.
    std::function<void(std::span<uint8_t> rgb, bool cursor_on)> ending;
    int ending_width = 720;
    int ending_height = 400;
    uint64_t end_hold_frames = 0;
    bool show_progress = false;  // a progress line on stderr (headless runs on a terminal)
    std::function<bool()> stop_caught;  // whether a stop signal has come (none: never)
};

class VideoRecording : public hw::model::RunObserver {
public:
    using PictureSource = std::function<void(std::span<uint8_t> rgb)>;

    VideoRecording() = default;
    ~VideoRecording() override;
    VideoRecording(const VideoRecording&) = delete;
    VideoRecording& operator=(const VideoRecording&) = delete;

    // Starts ffmpeg; a failure if the name is not a kind of recording, the file
    // cannot be made, or ffmpeg is missing or cannot start.
    base::Status Start(const RecordingSettings& settings, PictureSource picture);

    // Samples the card played, from whichever thread renders it.
    void AddSamples(const int16_t* samples, size_t count);

    void OnFrame(uint64_t frame) override;
    void OnEnd(bool by_itself) override;

private:
    base::Status StartEncoder();
    bool audio_wanted() const;
    uint64_t KnownLength() const;
    void TakeSamples();
    static bool SendSome(int fd, const uint8_t* bytes, size_t size, size_t* sent);
    void Feed(const uint8_t* video, size_t video_size, bool drain_sound);
    void FeedPicture(std::span<const uint8_t> rgb, int width, int height);
    void RecordEnding();
    void PadSoundTo(uint64_t frame);
    bool StopOverdue();
    bool EncoderEndsWithin(std::chrono::milliseconds timeout, int* status);
    void StopEncoder();
    base::Status Finish();
    void Abandon();

    RecordingSettings settings_;
    RecordingFormat format_{};
    PictureSize fed_;
    PictureSource picture_;
    std::vector<uint8_t> rgb_;      // the program's picture
    std::vector<uint8_t> fed_rgb_;  // what the encoder is fed, where it differs
    base::AtomicFile file_;
    pid_t ffmpeg_ = 0;
    int ffmpeg_pidfd_ = -1;  // readable once ffmpeg has ended
    std::optional<std::chrono::steady_clock::time_point> stop_seen_;  // when a stop signal was first seen
    int video_fd_ = -1;
    int audio_fd_ = -1;
    int log_fd_ = -1;  // ffmpeg's messages, for the error line
    bool broken_ = false;
    uint64_t last_frame_ = 0;       // the last display frame the run showed
    uint64_t frames_ = 0;           // the pictures fed
    uint64_t samples_to_skip_ = 0;  // the card's time before the first frame recorded
    uint64_t samples_sent_ = 0;
    std::mutex samples_mutex_;
    std::vector<int16_t> samples_;
    std::vector<int16_t> taken_;
    std::vector<uint8_t> audio_bytes_;  // waiting for the sound pipe
    std::unique_ptr<RecordingProgress> progress_;
};

}  // namespace output
