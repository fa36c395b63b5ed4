// Captures of the text screen, written as display frames complete:
//   dump F:PATH  4002 bytes: text memory (4000 bytes), then the cursor shape, little-endian
//   shot F:PATH  a 720x400 RGB PNG of the screen as the VGA shows it
// Files appear whole or not at all. A capture that cannot be written, or whose frame
// the run never reaches, is reported on stderr and makes the run end with exit code 1.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hw/host/run_control.h"

namespace host {

class TextCapture : public RunObserver {
public:
    // `program` names the program in messages.
    explicit TextCapture(std::string program) : program_(std::move(program)) {}

    void AddDump(uint64_t frame, std::string path) { dumps_.emplace(frame, std::move(path)); }
    void AddShot(uint64_t frame, std::string path) { shots_.emplace(frame, std::move(path)); }
    bool empty() const { return dumps_.empty() && shots_.empty(); }

    void OnFrame(uint64_t frame) override;
    void OnEnd(bool by_itself) override;

    // The 4002 bytes of a dump of the screen as it stands.
    static std::vector<uint8_t> DumpBytes();

private:
    void Fail(const std::string& problem);

    std::string program_;
    std::multimap<uint64_t, std::string> dumps_;
    std::multimap<uint64_t, std::string> shots_;
};

}  // namespace host
