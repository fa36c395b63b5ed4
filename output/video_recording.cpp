#include "output/video_recording.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <utility>

#include "base/messages.h"

extern char** environ;

namespace output {

namespace {

constexpr int FfmpegAudioFd = 3;
constexpr int FirstFreeFd = 10;
// While a pipe is full, the sound played meanwhile is looked for this often.
constexpr int PollIntervalMs = 5;
// Room in each pipe, so the program seldom waits on the encoder.
constexpr int PipeBufferBytes = 4 * 1024 * 1024;
// Encoder threads: slices of one frame are coded side by side.
constexpr const char* EncoderThreads = "4";
constexpr auto ProgressInterval = std::chrono::milliseconds(100);
constexpr int ProgressBarWidth = 30;

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsMp4(const std::string& path) { return EndsWith(path, ".mp4"); }

// The frame rate as ffmpeg takes it: the dot clock over the dots of a frame, reduced.
std::string FrameRate(hw::model::FramePeriod period) {
    uint64_t divisor = std::gcd(period.clock_hz, period.dots);
    return std::to_string(period.clock_hz / divisor) + "/" + std::to_string(period.dots / divisor);
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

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

base::Status CheckRecordingPath(const std::string& path) {
    if (EndsWith(path, ".mkv") || IsMp4(path)) return {};
    return base::Failure(path + ": a recording is a .mkv or .mp4 file");
}

std::vector<std::string> RecordingCommand(const RecordingSettings& settings, const std::string& temp_path) {
    std::vector<std::string> args;
    auto add = [&args](std::initializer_list<std::string> words) { args.insert(args.end(), words); };
    const bool sound = settings.sample_rate_hz != 0;
    add({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y"});
    // The inputs' layouts are given: ffmpeg must not wait for seconds of one pipe to
    // study it while the other fills up.
    add({"-probesize", "32", "-analyzeduration", "0", "-f", "rawvideo", "-pixel_format", "rgb24"});
    add({"-video_size", std::to_string(settings.width) + "x" + std::to_string(settings.height)});
    add({"-framerate", FrameRate(settings.frame_period), "-i", "pipe:0"});
    if (sound) {
        add({"-probesize", "32", "-analyzeduration", "0", "-f", "s16le", "-ar",
             std::to_string(settings.sample_rate_hz)});
        add({"-ac", "1", "-i", "pipe:" + std::to_string(FfmpegAudioFd), "-map", "0:v", "-map", "1:a"});
    }
    // Lossless H.264 in RGB (x264's -qp 0 on RGB input: every pixel decodes as it
    // went in); its fastest preset codes a 640x400 frame in about a millisecond.
    add({"-c:v", "libx264rgb", "-qp", "0", "-preset", "ultrafast", "-threads", EncoderThreads});
    if (IsMp4(settings.path)) {
        // The track's clock ticks at the frame rate's numerator, so every frame lasts the
        // same whole number of ticks and the rate is exact.
        uint64_t divisor = std::gcd(settings.frame_period.clock_hz, settings.frame_period.dots);
        add({"-video_track_timescale", std::to_string(settings.frame_period.clock_hz / divisor)});
        if (sound) add({"-c:a", "alac"});
        add({"-f", "mp4"});
    } else {
        if (sound) add({"-c:a", "flac"});
        add({"-f", "matroska"});
    }
    args.push_back(temp_path);
    return args;
}

VideoRecording::~VideoRecording() { Abandon(); }

base::Status VideoRecording::Start(const RecordingSettings& settings, PictureSource picture) {
    settings_ = settings;
    picture_ = std::move(picture);
    rgb_.assign(size_t(settings.width) * size_t(settings.height) * 3, 0);
    if (base::Status path = CheckRecordingPath(settings.path); !path) return path;
    std::string temp = FolderOf(settings.path) + "/." + BaseName(settings.path) + ".XXXXXX";
    int temp_fd = ::mkstemp(temp.data());
    if (temp_fd < 0) return base::Failure(settings.path + ": cannot create a file beside it: " + std::strerror(errno));
    // mkstemp makes the file for its owner alone; a recording gets the usual permissions.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(temp_fd, 0666 & ~mask);
    ::close(temp_fd);
    temp_path_ = temp;
    log_fd_ = ::memfd_create("ffmpeg-log", MFD_CLOEXEC);

    // Sockets rather than pipes: a write to an encoder that has died fails with
    // EPIPE instead of raising SIGPIPE in the program.
    int video[2] = {-1, -1}, audio[2] = {-1, -1};
    bool sound = settings.sample_rate_hz != 0;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, video) != 0 ||
        (sound && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, audio) != 0)) {
        base::Status failure = base::Failure(std::string("cannot make pipes for ffmpeg: ") + std::strerror(errno));
        Abandon();
        return failure;
    }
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
    std::vector<std::string> args = RecordingCommand(settings, temp_path_);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int status = posix_spawnp(&ffmpeg_, "ffmpeg", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    for (int fd : {encoder_video, encoder_audio, encoder_log})
        if (fd >= 0) ::close(fd);
    video_fd_ = video[0];
    audio_fd_ = audio[0];
    if (status != 0) {
        ffmpeg_ = 0;
        Abandon();
        return base::Failure(status == ENOENT
                                 ? "--record needs the ffmpeg program, which is not installed (apt-get install ffmpeg)"
                                 : std::string("cannot start ffmpeg: ") + std::strerror(status));
    }
    samples_to_skip_ = sound ? hw::model::SamplesBeforeFrame(1, settings.frame_period, settings.sample_rate_hz) : 0;
    started_ = last_progress_ = std::chrono::steady_clock::now();
    return {};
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
    size_t skip = size_t(std::min<uint64_t>(samples_to_skip_, taken_.size()));
    samples_to_skip_ -= skip;
    const auto* bytes = reinterpret_cast<const uint8_t*>(taken_.data() + skip);
    audio_bytes_.insert(audio_bytes_.end(), bytes, bytes + (taken_.size() - skip) * sizeof(int16_t));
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
        pollfd fds[2] = {{video_fd_, short(video_sent < video_size ? POLLOUT : 0), 0},
                         {audio_fd_, short(audio_bytes_.empty() ? 0 : POLLOUT), 0}};
        ::poll(fds, audio_fd_ < 0 ? 1 : 2, PollIntervalMs);
    }
}

void VideoRecording::OnFrame(uint64_t frame) {
    (void)frame;
    if (ffmpeg_ == 0 || broken_) return;
    picture_(rgb_);
    Feed(rgb_.data(), rgb_.size(), false);
    ++frames_;
    ShowProgress(false);
}

void VideoRecording::ShowProgress(bool last) {
    if (!settings_.show_progress) return;
    auto now = std::chrono::steady_clock::now();
    if (!last && now - last_progress_ < ProgressInterval) return;
    last_progress_ = now;
    double seconds = std::chrono::duration<double>(now - started_).count();
    double speed = seconds > 0 ? frames_ / settings_.frame_period.rate_hz() / seconds : 0;
    std::string bar;
    if (settings_.total_frames != 0) {
        int filled = int(uint64_t(frames_) * ProgressBarWidth / settings_.total_frames);
        bar = "[" + std::string(size_t(std::min(filled, ProgressBarWidth)), '#') +
              std::string(size_t(ProgressBarWidth - std::min(filled, ProgressBarWidth)), '.') + "] ";
    }
    std::string total = settings_.total_frames != 0 ? "/" + std::to_string(settings_.total_frames) : "";
    std::fprintf(stderr, "\r%s: recording %s%llu%s frames, %.1fx real time%s", base::ProgramName().c_str(), bar.c_str(),
                 static_cast<unsigned long long>(frames_), total.c_str(), speed, last ? "\n" : "");
}

void VideoRecording::OnEnd(bool by_itself) {
    (void)by_itself;
    if (ffmpeg_ == 0) return;
    if (!broken_) Feed(nullptr, 0, true);
    ShowProgress(true);
    if (base::Status finished = Finish(); !finished)
        hw::model::Run().ReportFailure(base::Failure(settings_.path + ": recording failed: " + finished.problem()));
}

base::Status VideoRecording::Finish() {
    for (int* fd : {&video_fd_, &audio_fd_})
        if (*fd >= 0) ::close(std::exchange(*fd, -1));
    int status = 0;
    while (::waitpid(ffmpeg_, &status, 0) < 0 && errno == EINTR) {}
    ffmpeg_ = 0;
    bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && frames_ > 0;
    if (ok && ::rename(temp_path_.c_str(), settings_.path.c_str()) != 0) {
        base::Status failure = base::Failure(std::strerror(errno));
        Abandon();
        return failure;
    }
    if (ok) {
        temp_path_.clear();
        Abandon();
        return {};
    }
    std::string line = log_fd_ >= 0 ? LastLine(log_fd_) : "";
    Abandon();
    return base::Failure(frames_ == 0   ? "no frame to record"
                         : line.empty() ? "ffmpeg ended with status " + std::to_string(WEXITSTATUS(status))
                                        : "ffmpeg: " + line);
}

void VideoRecording::Abandon() {
    for (int* fd : {&video_fd_, &audio_fd_, &log_fd_})
        if (*fd >= 0) ::close(std::exchange(*fd, -1));
    if (ffmpeg_ != 0) {
        int status = 0;
        ::waitpid(ffmpeg_, &status, 0);
        ffmpeg_ = 0;
    }
    if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
    temp_path_.clear();
}

}  // namespace output
