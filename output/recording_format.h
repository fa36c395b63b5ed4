// The kinds of recording, chosen by the file's name, and the ffmpeg command line
// that makes each from the raw pictures and samples a run feeds it:
// - .mp4: a video every browser, phone and player takes: H.264 High profile in
//   4:2:0 at level 4.2, each picture pixel a 2x2 block (so the halved colour
//   planes of 4:2:0 hold every pixel's own colour), shown at 4:3 by its stored
//   sample aspect ratio, BT.709 colours in limited range; AAC sound at 48000 Hz;
//   the index at the front, so it plays while it downloads.
// - .mkv, or .mp4 with --lossless: exact, every pixel as --shot draws it (H.264 in
//   its lossless RGB mode), shown at 4:3 by its sample aspect ratio, the card's
//   samples as they are (FLAC; ALAC in MP4).
// - .webp, .apng, .gif: a loop for web pages, endless and without sound, its rows
//   repeated to 4:3 (none of the three stores an aspect ratio) and every colour exact.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/status.h"
#include "hw/model/virtual_clock.h"

namespace output {

enum class RecordingKind { Shareable, Lossless, Loop };

struct RecordingFormat {
    RecordingKind kind;
    const char* muxer;  // ffmpeg's name of the container
};

// The format of a recording named `path` (its extension, in any case), made
// exact by `lossless` where it can be; a failure for any other name.
base::Result<RecordingFormat> ChooseRecordingFormat(const std::string& path, bool lossless);

// The size of the pictures fed to the encoder for a `width` x `height` picture:
// the picture's own, but for a loop, whose rows are repeated to 4:3.
struct PictureSize {
    int width = 0;
    int height = 0;
};
PictureSize FedPictureSize(const RecordingFormat& format, int width, int height);

// What the encoder is fed and how long the recording is, where that is known.
struct EncoderInput {
    PictureSize picture;  // raw RGB, a picture a frame
    hw::model::FramePeriod frame_period;
    uint32_t sample_rate_hz = 0;  // 16-bit mono samples on fd 3; 0: no sound
    uint64_t frames = 0;          // the frames it will be fed; 0: not known
};

// The ffmpeg command line that encodes the pipes (pictures on standard input,
// samples on fd `audio_fd`) into `output`, an ffmpeg URL.
std::vector<std::string> EncoderCommand(const RecordingFormat& format, const EncoderInput& input, int audio_fd,
                                        const std::string& output);

}  // namespace output
