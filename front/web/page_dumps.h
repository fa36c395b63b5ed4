// The page's test hook asks for dumps of chosen display frames: each is handed to
// the page as the frame completes, the bytes the host's --dump writes.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "front/web/page_calls.h"
#include "hw/model/run_control.h"

namespace front {

class PageDumps : public hw::model::RunObserver {
public:
    using Dump = std::function<std::vector<uint8_t>()>;

    explicit PageDumps(Dump dump) : dump_(std::move(dump)) {}

    void At(uint64_t frame) { frames_.insert(frame); }

    void OnFrame(uint64_t frame) override {
        if (frames_.erase(frame) == 0) return;
        std::vector<uint8_t> bytes = dump_();
        page_deliver_dump(double(frame), bytes.data(), uint32_t(bytes.size()));
    }

private:
    Dump dump_;
    std::set<uint64_t> frames_;
};

}  // namespace front
