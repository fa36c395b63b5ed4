// Files made from the frames of the modelled VGA's planar graphics, each exactly
// the state a display frame shows (see run_control.h):
// - a dump of frame F: the four planes (65536 bytes each, plane 0 first), DAC
//   entries 0 to 15 (red, green, blue, 6-bit: 48 bytes), the latched display start
//   address (2 bytes, little-endian): 262194 bytes;
// - a shot of frame F: the 640x400 picture as an RGB PNG;
// - a trace: one line a frame, "F START R0 G0 B0" in decimal (frame, latched start
//   address, DAC entry 0).
// Every file appears whole or not at all. Frames that nothing asks for cost nothing
// beyond the trace line.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "hw/host/files/atomic_file.h"
#include "hw/host/run_control.h"
#include "hw/host/vga/vga.h"

namespace host {

inline constexpr size_t GraphicsDumpBytes = Vga::PlaneCount * Vga::PlaneBytes + 16 * 3 + 2;

class GraphicsCapture : public RunObserver {
public:
    // `program` prefixes the messages on stderr.
    GraphicsCapture(const Vga& vga, std::string program);

    void AddDump(uint64_t frame, const std::string& path) { dumps_.emplace(frame, path); }
    void AddShot(uint64_t frame, const std::string& path) { shots_.emplace(frame, path); }
    // Starts the trace file; false, with `error` set, if it cannot be created.
    bool StartTrace(const std::string& path, std::string* error);

    bool active() const { return !dumps_.empty() || !shots_.empty() || trace_.is_open(); }

    void OnFrame(uint64_t frame) override;
    void OnEnd(bool by_itself) override;

private:
    void Fail(const std::string& problem);

    const Vga& vga_;
    std::string program_;
    std::multimap<uint64_t, std::string> dumps_;
    std::multimap<uint64_t, std::string> shots_;
    AtomicFile trace_;
    uint64_t last_frame_ = 0;
};

// The dump of the frame `vga` shows now, in the layout above.
void DumpGraphicsState(const Vga& vga, uint8_t* out);

}  // namespace host
