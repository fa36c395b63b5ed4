// The trace of the planar graphics: one line a display frame, "F START R0 G0 B0" in
// decimal (frame, latched start address, DAC entry 0). The file appears whole when
// the run ends; a write that fails is reported on stderr and ends the run with exit
// code 1.
#pragma once

#include <cstdint>
#include <string>

#include "base/atomic_file.h"
#include "hw/model/run_control.h"
#include "hw/model/vga/vga.h"

namespace output {

class GraphicsTrace : public hw::model::RunObserver {
public:
    // `program` prefixes the messages on stderr.
    GraphicsTrace(const hw::model::Vga& vga, std::string program) : vga_(vga), program_(std::move(program)) {}

    // Starts the file; false, with `error` set, if it cannot be created.
    bool Start(const std::string& path, std::string* error) { return file_.Open(path, error); }

    void OnFrame(uint64_t frame) override;
    void OnEnd(bool by_itself) override;

private:
    void Fail(const std::string& problem);

    const hw::model::Vga& vga_;
    std::string program_;
    base::AtomicFile file_;
};

}  // namespace output
