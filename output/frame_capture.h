// Files made from display frames, each exactly the state the frame shows (see
// run_control.h): dumps in the program's own layout and pictures as RGB PNGs, given
// the program's dump and picture functions. Every file appears whole or not at all;
// frames that nothing asks for cost nothing. A file that cannot be written, or whose
// frame the run never reaches, is reported on stderr and makes the run end with
// exit code 1.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "hw/model/run_control.h"

namespace output {

class FrameCapture : public hw::model::RunObserver {
public:
    // The bytes of a dump of the frame on show.
    using Dump = std::function<std::vector<uint8_t>()>;
    // The picture of the frame on show, `width` by `height` pixels of red, green, blue.
    struct Picture {
        int width;
        int height;
        std::function<void(std::span<uint8_t> rgb)> render;
        // Where set, shots are drawn by this instead: 4-bit palette indices (two
        // pixels a byte, left in the high nibble) and the RGB of the palette's
        // PalettePngEntries colours, what the planar display holds, with no RGB
        // picture to sort back into colours.
        std::function<void(std::span<uint8_t> packed, std::span<uint8_t> palette_rgb)> render_indices = {};
    };

    FrameCapture(Dump dump, Picture picture) : dump_(std::move(dump)), picture_(std::move(picture)) {}

    void AddDump(uint64_t frame, std::string path) { dumps_.emplace(frame, std::move(path)); }
    void AddShot(uint64_t frame, std::string path) { shots_.emplace(frame, std::move(path)); }
    bool empty() const { return dumps_.empty() && shots_.empty(); }

    void OnFrame(uint64_t frame) override;
    void OnEnd(bool by_itself) override;

private:
    Dump dump_;
    Picture picture_;
    std::multimap<uint64_t, std::string> dumps_;
    std::multimap<uint64_t, std::string> shots_;
    uint64_t last_frame_ = 0;
};

}  // namespace output
