#include "output/frame_capture.h"

#include <cstdio>

#include "base/atomic_file.h"
#include "output/png_file.h"

namespace output {

namespace {

// A frame's picture, drawn once for all the shots of that frame: as palette
// indices where the picture can give them, else as RGB.
struct ShotPicture {
    int width;
    int height;
    std::vector<uint8_t> packed;
    std::vector<uint8_t> palette_rgb;
    std::vector<uint8_t> rgb;

    base::Status Write(const std::string& path) const {
        if (!packed.empty()) return WritePalettePng(path, width, height, packed, palette_rgb);
        return WritePng(path, width, height, rgb);
    }
};

ShotPicture DrawShot(const FrameCapture::Picture& picture) {
    ShotPicture shot{picture.width, picture.height, {}, {}, {}};
    if (picture.render_indices) {
        shot.packed.resize((size_t(picture.width) + 1) / 2 * size_t(picture.height));
        shot.palette_rgb.resize(size_t(PalettePngEntries) * 3);
        picture.render_indices(shot.packed, shot.palette_rgb);
    } else {
        shot.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
        picture.render(shot.rgb);
    }
    return shot;
}

}  // namespace

void FrameCapture::OnFrame(uint64_t frame) {
    last_frame_ = frame;
    hw::model::RunControl& run = hw::model::Run();
    auto [first_dump, last_dump] = dumps_.equal_range(frame);
    if (first_dump != last_dump) {
        std::vector<uint8_t> dump = dump_();
        for (auto it = first_dump; it != last_dump; ++it)
            if (base::Status written = base::WriteWholeFile(it->second, dump); !written) run.ReportFailure(written);
        dumps_.erase(first_dump, last_dump);
    }
    auto [first_shot, last_shot] = shots_.equal_range(frame);
    if (first_shot != last_shot) {
        const ShotPicture shot = DrawShot(picture_);
        for (auto it = first_shot; it != last_shot; ++it)
            if (base::Status written = shot.Write(it->second); !written) run.ReportFailure(written);
        shots_.erase(first_shot, last_shot);
    }
}

void FrameCapture::OnEnd(bool) {
    for (const auto* pending : {&dumps_, &shots_})
        for (const auto& [frame, path] : *pending)
            hw::model::Run().ReportFailure(base::Failure(path + ": not written: the run ended after frame " +
                                                         std::to_string(last_frame_) + ", before frame " +
                                                         std::to_string(frame)));
    dumps_.clear();
    shots_.clear();
}

}  // namespace output
