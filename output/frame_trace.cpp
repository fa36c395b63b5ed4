#include "output/frame_trace.h"

namespace output {

namespace {

// Lines are written out in pieces of about this size.
constexpr size_t FlushBytes = 64 * 1024;

}  // namespace

void FrameTrace::OnFrame(uint64_t frame) {
    if (!file_.is_open() || !failure_.ok()) return;
    pending_ += line_(frame);
    if (pending_.size() >= FlushBytes) Flush();
}

void FrameTrace::Flush() {
    if (failure_.ok() && !pending_.empty()) failure_ = file_.Write(pending_);
    pending_.clear();
}

void FrameTrace::OnEnd(bool) {
    if (!file_.is_open()) return;
    Flush();
    if (base::Status committed = file_.CommitAfter(failure_); !committed) hw::model::Run().ReportFailure(committed);
}

}  // namespace output
