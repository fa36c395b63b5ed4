#include "output/video_recording.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "hw/model/vga/text_picture.h"
#include "output/picture_fit.h"

extern char** environ;

namespace output {

namespace {

constexpr int FfmpegAudioFd = 3;
constexpr int FirstFreeFd = 10;
// While a pipe is full, the sound played meanwhile is looked for this often.
constexpr int PollIntervalMs = 5;
// Room in each pipe, so the program seldom waits on the encoder.
constexpr int PipeBufferBytes = 4 * 1024 * 1024;
// After a stop signal the encoder has this long to take what is left and end
// (ending a file takes it well under a second); one that has not is asked to end
// (SIGTERM), then killed, each with this long to go.
constexpr auto StopGrace = std::chrono::seconds(5);
constexpr auto EndWait = std::chrono::seconds(2);
// How often a wait on the encoder looks for a stop signal, which poll may miss
// when it comes just before the wait.
constexpr auto StopLookInterval = std::chrono::milliseconds(100);
// ffmpeg takes names that look like "protocol:rest" as URLs: a file is named as one.
constexpr char FileUrl[] = "file:";

// The last line ffmpeg wrote to its log.
std::string LastLine(int fd) {
    std::string text;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    size_t newline = text.find_last_of('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

}  // namespace

VideoRecording::~VideoRecording() { Abandon(); }

base::Status VideoRecording::Start(const RecordingSettings& settings, PictureSource picture) {
    settings_ = settings;
    picture_ = std::move(picture);
    base::Result<RecordingFormat> format = ChooseRecordingFormat(settings.path, settings.lossless);
    if (!format) return format.status();
    format_ = *format;
    fed_ = FedPictureSize(format_, settings.width, settings.height);
    rgb_.assign(size_t(settings.width) * size_t(settings.height) * 3, 0);
    if (fed_.width != settings.width || fed_.height != settings.height)
        fed_rgb_.assign(size_t(fed_.width) * size_t(fed_.height) * 3, 0);
    if (base::Status opened = file_.Open(settings.path); !opened) return opened;
    if (base::Status started = StartEncoder(); !started) {
        Abandon();
        return started;
    }
    if (settings.show_progress) {
        const uint64_t total = KnownLength();
        const std::string name = settings.path.substr(settings.path.rfind('/') + 1);
        progress_ = std::make_unique<RecordingProgress>(name, total, settings.frame_period.rate_hz());
    }
    return {};
}

base::Status VideoRecording::StartEncoder() {
    const bool sound = audio_wanted();
    log_fd_ = ::memfd_create("ffmpeg-log", MFD_CLOEXEC);
    // Sockets rather than pipes: a write to an encoder that has died fails with
    // EPIPE instead of raising SIGPIPE in the program.
    int video[2] = {-1, -1}, audio[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, video) != 0 ||
        (sound && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, audio) != 0))
        return base::Failure(std::string("cannot make pipes for ffmpeg: ") + std::strerror(errno));
    for (int fd : {video[0], audio[0]})
        if (fd >= 0) ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &PipeBufferBytes, sizeof PipeBufferBytes);
    ::shutdown(video[1], SHUT_WR);
    if (sound) ::shutdown(audio[1], SHUT_WR);

    // The encoder's ends are moved above the descriptors they become (0 to 3), so
    // that no dup2 below overwrites a source still to be used.
    int encoder_video = ::fcntl(video[1], F_DUPFD_CLOEXEC, FirstFreeFd);
    int encoder_audio = sound ? ::fcntl(audio[1], F_DUPFD_CLOEXEC, FirstFreeFd) : -1;
    int encoder_log = log_fd_ >= 0 ? ::fcntl(log_fd_, F_DUPFD_CLOEXEC, FirstFreeFd) : -1;
    ::close(video[1]);
    if (sound) ::close(audio[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, encoder_video, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (encoder_log >= 0) posix_spawn_file_actions_adddup2(&actions, encoder_log, 2);
    if (sound) posix_spawn_file_actions_adddup2(&actions, encoder_audio, FfmpegAudioFd);
    // A process group of its own: Ctrl-C at the terminal is the program's to act on
    // (it ends the run and so the recording), not a reason for the encoder to quit halfway.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    EncoderInput input{fed_, settings_.frame_period, sound ? settings_.sample_rate_hz : 0, KnownLength()};
    std::vector<std::string> args = EncoderCommand(format_, input, FfmpegAudioFd, FileUrl + file_.temp_path());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int status = posix_spawnp(&ffmpeg_, "ffmpeg", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    for (int fd : {encoder_video, encoder_audio, encoder_log})
        if (fd >= 0) ::close(fd);
    // Through syscall: glibc 2.36's <sys/pidfd.h> lacks C++ linkage. Without one
    // (a kernel before 5.3), the waits look at the encoder every StopLookInterval.
    if (status == 0) ffmpeg_pidfd_ = int(::syscall(SYS_pidfd_open, ffmpeg_, 0));
    video_fd_ = video[0];
    audio_fd_ = audio[0];
    if (status != 0) {
        ffmpeg_ = 0;
        return base::Failure(status == ENOENT
                                 ? "--record needs the ffmpeg program, which is not installed (apt-get install ffmpeg)"
                                 : std::string("cannot start ffmpeg: ") + std::strerror(status));
    }
    samples_to_skip_ = sound ? hw::model::SamplesBeforeFrame(settings_.first_frame, settings_.frame_period,
                                                             settings_.sample_rate_hz)
                             : 0;
    return {};
}

bool VideoRecording::audio_wanted() const {
    return settings_.sample_rate_hz != 0 && format_.kind != RecordingKind::Loop;
}

// The frames the recording will hold where the run's limit says: the ending, if
// any, is held up to the limit too.
uint64_t VideoRecording::KnownLength() const {
    return settings_.last_frame >= settings_.first_frame ? settings_.last_frame - settings_.first_frame + 1 : 0;
}

void VideoRecording::AddSamples(const int16_t* samples, size_t count) {
    std::lock_guard<std::mutex> lock(samples_mutex_);
    samples_.insert(samples_.end(), samples, samples + count);
}

// Moves the samples the card has played since into the bytes waiting for the sound pipe.
void VideoRecording::TakeSamples() {
    {
        std::lock_guard<std::mutex> lock(samples_mutex_);
        taken_.swap(samples_);
    }
    if (audio_fd_ < 0) {
        taken_.clear();
        return;
    }
    size_t skip = size_t(std::min<uint64_t>(samples_to_skip_, taken_.size()));
    samples_to_skip_ -= skip;
    const auto* bytes = reinterpret_cast<const uint8_t*>(taken_.data() + skip);
    audio_bytes_.insert(audio_bytes_.end(), bytes, bytes + (taken_.size() - skip) * sizeof(int16_t));
    samples_sent_ += taken_.size() - skip;
    taken_.clear();
}

// Sends what the socket takes now without waiting; false once the encoder has gone.
bool VideoRecording::SendSome(int fd, const uint8_t* bytes, size_t size, size_t* sent) {
    while (*sent < size) {
        ssize_t n = ::send(fd, bytes + *sent, size - *sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (n <= 0) return false;
        *sent += size_t(n);
    }
    return true;
}

// Feeds both pipes until `video_size` bytes of the picture (and, at the end, all the
// sound) have gone. ffmpeg reads its inputs in time order, so either pipe may stall
// until the other has been fed: each is written whenever it takes bytes, and the
// sound the card plays meanwhile (on the audio thread, in a window) joins the queue.
void VideoRecording::Feed(const uint8_t* video, size_t video_size, bool drain_sound) {
    size_t video_sent = 0;
    for (;;) {
        TakeSamples();
        size_t audio_sent = 0;
        bool ok = audio_fd_ < 0 || SendSome(audio_fd_, audio_bytes_.data(), audio_bytes_.size(), &audio_sent);
        audio_bytes_.erase(audio_bytes_.begin(), audio_bytes_.begin() + ptrdiff_t(audio_sent));
        ok = ok && SendSome(video_fd_, video, video_size, &video_sent);
        if (!ok) {
            broken_ = true;
            return;
        }
        if (video_sent == video_size && (!drain_sound || audio_bytes_.empty())) return;
        if (StopOverdue()) {
            broken_ = true;
            return;
        }
        pollfd fds[2] = {{video_fd_, short(video_sent < video_size ? POLLOUT : 0), 0},
                         {audio_fd_, short(audio_bytes_.empty() ? 0 : POLLOUT), 0}};
        ::poll(fds, audio_fd_ < 0 ? 1 : 2, PollIntervalMs);
    }
}

// One picture of `width` x `height`, fitted to the size the encoder takes.
void VideoRecording::FeedPicture(std::span<const uint8_t> rgb, int width, int height) {
    if (broken_) return;
    std::span<const uint8_t> fed = rgb;
    if (width != fed_.width || height != fed_.height) {
        fed_rgb_.resize(size_t(fed_.width) * size_t(fed_.height) * 3);
        FitPicture(rgb, width, height, fed_rgb_, fed_.width, fed_.height);
        fed = fed_rgb_;
    }
    Feed(fed.data(), fed.size(), false);
    ++frames_;
    if (progress_) progress_->Update(frames_);
}

void VideoRecording::OnFrame(uint64_t frame) {
    last_frame_ = frame;
    if (ffmpeg_ == 0 || frame < settings_.first_frame) {
        if (ffmpeg_ != 0) TakeSamples();  // the card's time before the first frame recorded is skipped
        return;
    }
    picture_(rgb_);
    FeedPicture(rgb_, settings_.width, settings_.height);
}

// The screen DOS leaves, from the display frame after the program's last, its
// cursor blinking as the VGA blinks it, for the hold asked for or up to the frame limit.
void VideoRecording::RecordEnding() {
    if (!settings_.ending || settings_.end_hold_frames == 0) return;
    std::vector<uint8_t> screen(size_t(settings_.ending_width) * size_t(settings_.ending_height) * 3);
    std::optional<bool> drawn_with_cursor;
    for (uint64_t held = 0; held < settings_.end_hold_frames && !broken_; ++held) {
        const uint64_t frame = last_frame_ + 1 + held;
        if (settings_.last_frame != 0 && frame > settings_.last_frame) break;
        if (frame < settings_.first_frame) continue;
        const bool cursor_on = hw::model::CursorShownAfter(held);
        if (drawn_with_cursor != cursor_on) settings_.ending(screen, cursor_on);
        drawn_with_cursor = cursor_on;
        PadSoundTo(frame);  // ffmpeg takes the picture only with the sound of its time
        FeedPicture(screen, settings_.ending_width, settings_.ending_height);
    }
}

// The sound track as long as the pictures up to display frame `frame`: the card is
// silent once the program has ended, and its samples stop with its last frame.
void VideoRecording::PadSoundTo(uint64_t frame) {
    if (audio_fd_ < 0 || frame < settings_.first_frame) return;
    TakeSamples();
    const uint64_t wanted =
        hw::model::SamplesBeforeFrame(frame + 1, settings_.frame_period, settings_.sample_rate_hz) -
        hw::model::SamplesBeforeFrame(settings_.first_frame, settings_.frame_period, settings_.sample_rate_hz);
    if (samples_sent_ >= wanted) return;
    audio_bytes_.insert(audio_bytes_.end(), size_t(wanted - samples_sent_) * sizeof(int16_t), 0);
    samples_sent_ = wanted;
}

void VideoRecording::OnEnd(bool by_itself) {
    if (ffmpeg_ == 0) return;
    if (by_itself) RecordEnding();
    if (frames_ != 0) PadSoundTo(settings_.first_frame + frames_ - 1);
    if (!broken_) Feed(nullptr, 0, true);
    if (progress_) progress_->Clear();
    if (base::Status finished = Finish(); !finished) hw::model::Run().ReportFailure(finished);
}

// Whether a stop signal came longer ago than the encoder is given to end.
bool VideoRecording::StopOverdue() {
    if (!settings_.stop_caught || !settings_.stop_caught()) return false;
    const auto now = std::chrono::steady_clock::now();
    if (!stop_seen_) stop_seen_ = now;
    return now - *stop_seen_ >= StopGrace;
}

// Whether ffmpeg ends within `timeout` (its status then reaped into `status`).
// poll returns early for a signal, as waitpid under SA_RESTART would not.
bool VideoRecording::EncoderEndsWithin(std::chrono::milliseconds timeout, int* status) {
    if (::waitpid(ffmpeg_, status, WNOHANG) == ffmpeg_) return true;
    pollfd ended{ffmpeg_pidfd_, POLLIN, 0};
    ::poll(&ended, 1, int(timeout.count()));
    return ::waitpid(ffmpeg_, status, WNOHANG) == ffmpeg_;
}

// Asks ffmpeg to end, then kills it, waiting a bounded time for each; one that
// outlasts even SIGKILL (stuck in the kernel) is left to end after the program.
void VideoRecording::StopEncoder() {
    int status = 0;
    ::kill(ffmpeg_, SIGTERM);
    if (!EncoderEndsWithin(EndWait, &status)) {
        ::kill(ffmpeg_, SIGKILL);
        EncoderEndsWithin(EndWait, &status);
    }
    ffmpeg_ = 0;
}

base::Status VideoRecording::Finish() {
    for (int* fd : {&video_fd_, &audio_fd_})
        if (*fd >= 0) ::close(std::exchange(*fd, -1));
    int status = 0;
    bool ended = false;
    while (!(ended = EncoderEndsWithin(StopLookInterval, &status)) && !StopOverdue()) {}
    if (!ended) {
        StopEncoder();
        Abandon();
        return base::Failure(settings_.path + ": recording failed: ffmpeg did not finish within " +
                             std::to_string(StopGrace.count()) + " s of the stop signal");
    }
    ffmpeg_ = 0;
    const bool encoded = WIFEXITED(status) && WEXITSTATUS(status) == 0 && frames_ > 0;
    if (encoded) {
        base::Status committed = file_.Commit();
        Abandon();
        return committed;
    }
    std::string line = log_fd_ >= 0 ? LastLine(log_fd_) : "";
    Abandon();
    return base::Failure(settings_.path + ": recording failed: " +
                         (frames_ == 0   ? "no frame to record"
                          : line.empty() ? "ffmpeg ended with status " + std::to_string(WEXITSTATUS(status))
                                         : "ffmpeg: " + line));
}

void VideoRecording::Abandon() {
    for (int* fd : {&video_fd_, &audio_fd_, &log_fd_})
        if (*fd >= 0) ::close(std::exchange(*fd, -1));
    if (ffmpeg_ != 0) StopEncoder();
    if (ffmpeg_pidfd_ >= 0) ::close(std::exchange(ffmpeg_pidfd_, -1));
    file_.Abandon();
}

}  // namespace output
