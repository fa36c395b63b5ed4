#include "output/recording_format.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <numeric>

namespace output {

namespace {

// Encoder threads: x264 codes frames side by side.
constexpr const char* EncoderThreads = "4";
// A shareable video scales each picture pixel to a block this many pixels on a side.
constexpr int ShareableBlock = 2;
// AAC plays at the standard rates only; the card's 49716 Hz is converted.
constexpr const char* ShareableSampleRate = "48000";
// The loops' units of time: WebP and APNG delays in milliseconds (APNG could
// store fractions, but browsers count its delays in whole milliseconds too),
// GIF delays in centiseconds.
constexpr uint64_t Milliseconds = 1000;
constexpr uint64_t Centiseconds = 100;
// A GIF keeps every second frame: browsers show a delay of 1 cs or less as 10 cs,
// so 2 cs (50 pictures a second) is the fastest a GIF plays, and half of 70.086
// frames a second keeps the motion even.
constexpr uint64_t GifFrameStep = 2;

struct Container {
    const char* extension;
    const char* muxer;
    RecordingKind kind;  // without --lossless
    bool can_be_lossless;
};

constexpr Container Containers[] = {
    {".mp4", "mp4", RecordingKind::Shareable, true},  {".mkv", "matroska", RecordingKind::Lossless, true},
    {".webp", "webp", RecordingKind::Loop, false},    {".apng", "apng", RecordingKind::Loop, false},
    {".gif", "gif", RecordingKind::Loop, false},
};

std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool Is(const RecordingFormat& format, const char* muxer) { return std::string(format.muxer) == muxer; }

// The frame rate as ffmpeg takes it: the dot clock over the dots of a frame, reduced.
std::string FrameRate(hw::model::FramePeriod period) {
    uint64_t divisor = std::gcd(period.clock_hz, period.dots);
    return std::to_string(period.clock_hz / divisor) + "/" + std::to_string(period.dots / divisor);
}

// The start of picture `n` of a loop that shows every `step`-th frame, in `unit`ths
// of a second, rounded to the nearest.
uint64_t LoopTime(uint64_t n, uint64_t step, hw::model::FramePeriod period, uint64_t unit) {
    const uint64_t numerator = n * step * period.dots * unit;
    return (2 * numerator + period.clock_hz) / (2 * period.clock_hz);
}

// Each picture's time as the loop stores it: its delay runs to the next picture's
// rounded start, so the delays vary (14 and 15 ms at 70.086 frames a second) and
// add up to the loop's real length.
std::string LoopTimestamps(uint64_t step, hw::model::FramePeriod period, uint64_t unit) {
    return "settb=1/" + std::to_string(unit) + ",setpts=round(N*" + std::to_string(step * period.dots * unit) + "/" +
           std::to_string(period.clock_hz) + ")";
}

// The last picture's delay, which no next picture gives: what it is for a loop of
// `frames` frames (the writers would repeat the delay before it).
uint64_t LastLoopDelay(uint64_t frames, uint64_t step, hw::model::FramePeriod period, uint64_t unit) {
    const uint64_t pictures = (frames + step - 1) / step;
    return LoopTime(frames, 1, period, unit) - LoopTime(pictures - 1, step, period, unit);
}

// The sample aspect ratio that shows `width` x `height` pixels at 4:3, reduced.
std::string FourByThreeAspect(int width, int height) {
    const int numerator = 4 * height, denominator = 3 * width;
    const int divisor = std::gcd(numerator, denominator);
    return std::to_string(numerator / divisor) + "/" + std::to_string(denominator / divisor);
}

}  // namespace

base::Result<RecordingFormat> ChooseRecordingFormat(const std::string& path, bool lossless) {
    const std::string name = Lowercase(path);
    for (const Container& container : Containers) {
        if (!EndsWith(name, container.extension)) continue;
        if (lossless && !container.can_be_lossless)
            return base::Failure(path + ": --lossless is for .mp4 recordings (a .mkv always is; a loop keeps every "
                                        "colour as it is)");
        return RecordingFormat{lossless ? RecordingKind::Lossless : container.kind, container.muxer};
    }
    return base::Failure(path + ": a recording is a .mp4, .mkv, .webp, .apng or .gif file");
}

PictureSize FedPictureSize(const RecordingFormat& format, int width, int height) {
    if (format.kind == RecordingKind::Loop) return {width, width * 3 / 4};
    return {width, height};
}

std::vector<std::string> EncoderCommand(const RecordingFormat& format, const EncoderInput& input, int audio_fd,
                                        const std::string& output) {
    std::vector<std::string> args;
    auto add = [&args](std::initializer_list<std::string> words) { args.insert(args.end(), words); };
    const bool sound = input.sample_rate_hz != 0 && format.kind != RecordingKind::Loop;
    const std::string size = std::to_string(input.picture.width) + "x" + std::to_string(input.picture.height);
    add({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y"});
    // The inputs' layouts are given: ffmpeg must not wait for seconds of one pipe to
    // study it while the other fills up.
    add({"-probesize", "32", "-analyzeduration", "0", "-f", "rawvideo", "-pixel_format", "rgb24", "-video_size", size});
    add({"-framerate", FrameRate(input.frame_period), "-i", "pipe:0"});
    if (sound) {
        add({"-probesize", "32", "-analyzeduration", "0", "-f", "s16le", "-ar", std::to_string(input.sample_rate_hz)});
        add({"-ac", "1", "-i", "pipe:" + std::to_string(audio_fd), "-map", "0:v", "-map", "1:a"});
    }
    switch (format.kind) {
        case RecordingKind::Lossless:
            // x264's -qp 0 on RGB input: every pixel decodes as it went in; its fastest
            // preset codes a 640x400 frame in about a millisecond.
            // The aspect is stored here too, so players show it at 4:3; the pixels stay as they are.
            add({"-vf", "setsar=" + FourByThreeAspect(input.picture.width, input.picture.height)});
            add({"-c:v", "libx264rgb", "-qp", "0", "-preset", "ultrafast", "-threads", EncoderThreads});
            if (sound) add({"-c:a", Is(format, "mp4") ? "alac" : "flac"});
            break;
        case RecordingKind::Shareable:
            // Blocks of 2x2 first, exactly, then the colours to BT.709 Y'CbCr in limited
            // range: a block's four pixels share one chroma sample, its own colour.
            add({"-vf", "scale=iw*2:ih*2:flags=neighbor,scale=out_color_matrix=bt709:out_range=tv:flags=neighbor+"
                        "accurate_rnd,format=yuv420p,setsar=" +
                            FourByThreeAspect(input.picture.width, input.picture.height)});
            // Colours before looks: no psychovisual tuning (it trades a flat colour for
            // texture); the colour planes quantized finer than brightness, since a
            // one-pixel dot's colour is one chroma sample; no deblocking, whose block
            // edges here are the edges of the picture's pixels.
            add({"-c:v", "libx264", "-profile:v", "high", "-level:v", "4.2", "-preset", "medium", "-tune", "psnr",
                 "-crf", "18", "-x264-params", "chroma-qp-offset=-12:no-deblock=1", "-threads", EncoderThreads});
            add({"-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range", "tv"});
            if (sound)
                add({"-af", "aresample=resampler=soxr", "-ar", ShareableSampleRate, "-c:a", "aac", "-b:a", "128k"});
            break;
        case RecordingKind::Loop: {
            const bool gif = Is(format, "gif");
            const uint64_t step = gif ? GifFrameStep : 1;
            const uint64_t unit = gif ? Centiseconds : Milliseconds;
            std::string filter = LoopTimestamps(step, input.frame_period, unit);
            // Each GIF picture gets a palette of its own colours (at most 16 here), so
            // every colour stays exact.
            if (gif)
                filter = "select=not(mod(n\\," + std::to_string(step) + "))," + filter +
                         ",split[a][b];[a]palettegen=stats_mode=single:reserve_transparent=0[p];"
                         "[b][p]paletteuse=new=1:dither=none";
            add({"-vf", filter, "-fps_mode", "passthrough", "-enc_time_base", "1/" + std::to_string(unit)});
            if (Is(format, "webp")) add({"-c:v", "libwebp_anim", "-lossless", "1", "-loop", "0"});
            if (Is(format, "apng")) add({"-plays", "0"});
            // Every GIF picture whole: the writer's shortcuts (a picture cut to what changed,
            // unchanged pixels left transparent) compare palette indices, which mean other
            // colours once each picture has a palette of its own.
            if (gif) add({"-gifflags", "-offsetting-transdiff", "-loop", "0"});
            if (input.frames != 0 && !Is(format, "webp")) {
                const uint64_t last = LastLoopDelay(input.frames, step, input.frame_period, unit);
                add({"-final_delay", gif ? std::to_string(last) : std::to_string(last) + "/" + std::to_string(unit)});
            }
            break;
        }
    }
    if (Is(format, "mp4")) {
        // The track's clock ticks at the frame rate's numerator, so every frame lasts the
        // same whole number of ticks and the rate is exact; the index goes first.
        const uint64_t divisor = std::gcd(input.frame_period.clock_hz, input.frame_period.dots);
        add({"-video_track_timescale", std::to_string(input.frame_period.clock_hz / divisor)});
        add({"-movflags", "+faststart"});
    }
    add({"-f", format.muxer, output});
    return args;
}

}  // namespace output
