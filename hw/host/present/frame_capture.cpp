/*
 * Serves dump and picture requests queued by frame number. As a frame completes, OnFrame looks it
 * up in both queues, makes the files due for it and erases those entries. OnEnd reports whatever
 * is still queued. A file that cannot be made goes through Fail, which marks the run failed
 * without stopping the remaining files.
 */
#include "hw/host/present/frame_capture.h"

#include <cstdio>

#include "hw/host/files/atomic_file.h"
#include "hw/host/present/png_file.h"

namespace host {

FrameCapture::FrameCapture(std::string program, Dump dump, Picture picture)
    : program_(std::move(program)), dump_(std::move(dump)), picture_(std::move(picture)) {}

void FrameCapture::OnFrame(uint64_t frame) {
    last_frame_ = frame;
    std::string error;
    auto [first_dump, last_dump] = dumps_.equal_range(frame);
    if (first_dump != last_dump) {
        // The dump is taken once and shared by each path queued for this frame.
        std::vector<uint8_t> dump = dump_();
        for (auto it = first_dump; it != last_dump; ++it)
            if (!WriteFileAtomically(it->second, dump, &error)) Fail(error);
        // Entries go even when their write failed, so OnEnd does not report them a second time.
        dumps_.erase(first_dump, last_dump);
    }
    auto [first_shot, last_shot] = shots_.equal_range(frame);
    if (first_shot != last_shot) {
        for (auto it = first_shot; it != last_shot; ++it)
            if (!WriteShot(it->second, &error)) Fail(error);
        shots_.erase(first_shot, last_shot);
    }
}

bool FrameCapture::WriteShot(const std::string& path, std::string* error) {
    if (picture_.render_indices) {
        constexpr size_t PaletteBytes = 16 * 3;
        // Two pixels share a byte and an odd last pixel takes a whole one: width 5 needs 3 bytes a
        // row, 640x400 needs 320 * 400 = 128000.
        std::vector<uint8_t> packed((size_t(picture_.width) + 1) / 2 * size_t(picture_.height));
        uint8_t palette_rgb[PaletteBytes];
        picture_.render_indices(packed, palette_rgb);
        return WritePalettePng(path, picture_.width, picture_.height, packed, palette_rgb, error);
    }
    std::vector<uint8_t> rgb(size_t(picture_.width) * size_t(picture_.height) * 3);
    picture_.render(rgb);
    return WritePng(path, picture_.width, picture_.height, rgb, error);
}

void FrameCapture::OnEnd(bool) {
    for (const auto* pending : {&dumps_, &shots_})
        for (const auto& [frame, path] : *pending)
            Fail(path + ": not written: the run ended after frame " + std::to_string(last_frame_) + ", before frame " +
                 std::to_string(frame));
    dumps_.clear();
    shots_.clear();
}

// A file the user asked for could not be made: the run must not end as a success.
void FrameCapture::Fail(const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n", program_.c_str(), problem.c_str());
    Run().ReportFailure();
}

}  // namespace host
