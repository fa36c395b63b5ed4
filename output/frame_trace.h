// A trace of a run: one line a display frame, as the show's trace function words
// it (the intro's: "F START R0 G0 B0", the frame, the latched start address and
// DAC entry 0 in decimal). Lines are written in blocks, not a write a frame; the
// file appears whole when the run ends, and a write that fails ends the run with
// exit code 1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/atomic_file.h"
#include "hw/model/run_control.h"

namespace output {

class FrameTrace : public hw::model::RunObserver {
public:
    // The line of display frame `frame`, with its line break, as the machine shows it now.
    using Line = std::function<std::string(uint64_t frame)>;

    explicit FrameTrace(Line line) : line_(std::move(line)) {}

    base::Status Start(const std::string& path) { return file_.Open(path); }

    void OnFrame(uint64_t frame) override;
    void OnEnd(bool by_itself) override;

private:
    void Flush();

    Line line_;
    base::AtomicFile file_;
    std::string pending_;
    base::Status failure_;
};

}  // namespace output
