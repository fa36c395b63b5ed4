// The options of the programs' front ends: the window (--fullscreen, --scale N,
// --pacing-log PATH, --close-at-end) and the video capture (--record FILE.mkv).
#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "front/sdl/sdl_window.h"
#include "output/video_recording.h"

namespace app {

struct FrontEndOptions {
    bool fullscreen = false;
    int scale = 0;  // 0: what fits the screen
    std::string pacing_log;
    bool close_at_end = false;
    std::string record;
};

void AddFrontEndOptions(CLI::App& app, FrontEndOptions& options);

// The window's settings from the options, for a picture of `width` x `height`.
front::WindowSettings WindowSettingsFor(const FrontEndOptions& options, const std::string& title, int width, int height,
                                        hw::model::FramePeriod period);

// The recording's settings from the options, for a picture of `width` x `height`
// and a run that ends after `total_frames` (0: not known); headless runs on a
// terminal show a progress bar.
output::RecordingSettings RecordingSettingsFor(const FrontEndOptions& options, bool headless,
                                               const std::string& program, int width, int height,
                                               hw::model::FramePeriod period, uint64_t total_frames);

// A window's picture from a picture cache: copies `picture` into `rgb` and returns
// true when its `version` is not the one `taken` holds, which it then becomes;
// false, `rgb` as it was, when the window has this picture already.
bool TakePictureIfChanged(std::span<const uint8_t> picture, uint64_t version, uint64_t& taken, std::span<uint8_t> rgb);

// What a user without a display can do instead: the line's end after the reason.
std::string NoWindowAdvice(const std::string& alternatives);

// The text screen as DOS leaves it at a program's end, its cursor shown or not
// (TextPictureWidth x TextPictureHeight RGB): the window's ending picture.
void DrawScreenDosLeaves(std::span<uint8_t> rgb, bool cursor_on);

// Starts the recording --record asks for, or exits with a one-line error.
void StartRecordingOrExit(const CLI::App& app, output::VideoRecording& recording,
                          const output::RecordingSettings& settings, output::VideoRecording::PictureSource picture);

}  // namespace app
