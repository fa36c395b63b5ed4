#include "tests/host/decoded_video.h"

#include <webp/demux.h>

#include <cstring>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

std::string Decoded(const std::string& file, const std::vector<std::string>& what) {
    TempFolder folder;
    std::vector<std::string> args{"-v", "error", "-i", file};
    args.insert(args.end(), what.begin(), what.end());
    args.insert(args.end(), {"-y", folder / "out.raw"});
    if (RunProgram(Ffmpeg, args).exit_code != 0) return "";
    return ReadFile(folder / "out.raw");
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

uint32_t Big32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
}

uint16_t Big16(const std::string& bytes, size_t at) { return uint16_t(uint8_t(bytes[at]) << 8 | uint8_t(bytes[at + 1])); }

uint16_t Little16(const std::string& bytes, size_t at) {
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

// libwebpdemux's animation decoder: every picture whole, with the time it ends.
void ReadWebp(const std::string& bytes, Loop* loop) {
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (decoder == nullptr) return;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    loop->width = int(info.canvas_width);
    loop->height = int(info.canvas_height);
    loop->plays = info.loop_count;
    int ended_ms = 0;
    uint8_t* rgba = nullptr;
    int timestamp = 0;
    while (WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) {
        std::string rgb(size_t(loop->width) * size_t(loop->height) * 3, '\0');
        for (size_t pixel = 0; pixel < rgb.size() / 3; ++pixel) std::memcpy(&rgb[pixel * 3], rgba + pixel * 4, 3);
        loop->pictures.push_back(std::move(rgb));
        loop->delays_ms.push_back(timestamp - ended_ms);
        ended_ms = timestamp;
    }
    WebPAnimDecoderDelete(decoder);
}

// The APNG's chunks: acTL (frames, plays) and an fcTL a picture (its delay, a fraction of a second).
void ReadApngTimes(const std::string& bytes, Loop* loop) {
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t size = Big32(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        if (type == "acTL") loop->plays = Big32(bytes, at + 12);
        if (type == "fcTL") {
            const uint16_t numerator = Big16(bytes, at + 8 + 20), denominator = Big16(bytes, at + 8 + 22);
            loop->delays_ms.push_back(1000.0 * numerator / (denominator == 0 ? 100 : denominator));
        }
        at += 12 + size;
    }
}

// The GIF's blocks: the NETSCAPE2.0 extension (plays), a graphic control extension a
// picture (its delay in centiseconds).
void ReadGifTimes(const std::string& bytes, Loop* loop) {
    size_t at = 13;
    auto skip_palette = [&bytes](size_t flags_at, size_t* to) {
        if (uint8_t(bytes[flags_at]) & 0x80) *to += 3u << ((uint8_t(bytes[flags_at]) & 7) + 1);
    };
    auto skip_sub_blocks = [&bytes](size_t* to) {
        while (*to < bytes.size() && bytes[*to] != 0) *to += uint8_t(bytes[*to]) + 1u;
        ++*to;
    };
    skip_palette(10, &at);
    while (at < bytes.size() && bytes[at] != 0x3B) {
        if (bytes[at] == 0x21) {
            const uint8_t label = uint8_t(bytes[at + 1]);
            if (label == 0xF9) loop->delays_ms.push_back(10.0 * Little16(bytes, at + 4));
            if (label == 0xFF && bytes.compare(at + 3, 11, "NETSCAPE2.0") == 0) loop->plays = Little16(bytes, at + 16);
            at += 2;
            skip_sub_blocks(&at);
        } else if (bytes[at] == 0x2C) {
            size_t to = at + 10;
            skip_palette(at + 9, &to);
            ++to;  // LZW minimum code size
            skip_sub_blocks(&to);
            at = to;
        } else {
            return;
        }
    }
}

}  // namespace

bool HaveFfmpeg() { return FileExists(Ffmpeg) && FileExists(Ffprobe); }

std::string DecodePictures(const std::string& file) {
    return Decoded(file, {"-map", "0:v", "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "rgb24"});
}

std::string DecodeSound(const std::string& file) { return Decoded(file, {"-map", "0:a", "-f", "s16le"}); }

std::string DecodePng(const std::string& file) { return Decoded(file, {"-f", "rawvideo", "-pix_fmt", "rgb24"}); }

std::string Probe(const std::string& file, const std::string& stream, const std::string& entry) {
    std::vector<std::string> args{"-v", "error"};
    if (stream != "format") args.insert(args.end(), {"-select_streams", stream});
    args.insert(args.end(), {"-show_entries", (stream == "format" ? "format=" : "stream=") + entry, "-of",
                             "default=nw=1:nk=1", file});
    RunResult run = RunProgram(Ffprobe, args);
    while (!run.out.empty() && run.out.back() == '\n') run.out.pop_back();
    return run.out;
}

Loop ReadLoop(const std::string& file) {
    Loop loop;
    const std::string bytes = ReadFile(file);
    if (EndsWith(file, ".webp")) {
        ReadWebp(bytes, &loop);
        return loop;
    }
    if (EndsWith(file, ".apng")) ReadApngTimes(bytes, &loop);
    if (EndsWith(file, ".gif")) ReadGifTimes(bytes, &loop);
    loop.width = std::stoi("0" + Probe(file, "v:0", "width"));
    loop.height = std::stoi("0" + Probe(file, "v:0", "height"));
    const std::string pictures = DecodePictures(file);
    const size_t size = size_t(loop.width) * size_t(loop.height) * 3;
    for (size_t at = 0; size != 0 && at + size <= pictures.size(); at += size)
        loop.pictures.push_back(pictures.substr(at, size));
    return loop;
}
