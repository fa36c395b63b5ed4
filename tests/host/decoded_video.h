// What a recording holds, as ffmpeg and ffprobe read it (and libwebpdemux, for
// the animated WebP that this ffmpeg cannot decode): pictures as raw RGB, samples
// as 16-bit PCM, the streams' facts, the delays a loop stores.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

const std::string Ffmpeg = "/usr/bin/ffmpeg";
const std::string Ffprobe = "/usr/bin/ffprobe";

bool HaveFfmpeg();

// Every picture of `file` as raw RGB, one after the other; empty if it cannot be decoded.
std::string DecodePictures(const std::string& file);
// The sound of `file` as 16-bit mono samples at its own rate.
std::string DecodeSound(const std::string& file);
// A PNG (a --shot) as raw RGB.
std::string DecodePng(const std::string& file);

// ffprobe's `entry` of the first stream of `stream` ("v:0", "a:0"), or of the
// container with stream "format"; empty where there is none.
std::string Probe(const std::string& file, const std::string& stream, const std::string& entry);

// A loop's pictures and the delay after each, in milliseconds.
struct Loop {
    int width = 0;
    int height = 0;
    std::vector<std::string> pictures;  // raw RGB
    std::vector<double> delays_ms;
    uint32_t plays = 1;  // 0: for ever
};

// Reads a .webp, .apng or .gif loop; no pictures where it cannot be read.
Loop ReadLoop(const std::string& file);
