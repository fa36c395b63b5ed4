#include "output/pacing_log.h"

#include <cstdio>

namespace output {

namespace {

// Lines are written in blocks of about this many bytes, not a write a frame.
constexpr size_t FlushBytes = 64 * 1024;

long long Microseconds(PacingLog::Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

}  // namespace

base::Status PacingLog::Open(const std::string& path) { return file_.Open(path); }

void PacingLog::Record(uint64_t frame, Clock::time_point due, Clock::time_point presented, Clock::time_point origin) {
    if (!file_.is_open() || !failure_.ok()) return;
    char line[64];
    int length = std::snprintf(line, sizeof line, "%llu %lld %lld\n", static_cast<unsigned long long>(frame),
                               Microseconds(due - origin), Microseconds(presented - origin));
    pending_.append(line, size_t(length));
    if (pending_.size() >= FlushBytes) {
        failure_ = file_.Write(pending_);
        pending_.clear();
    }
}

void PacingLog::OnEnd(bool) {
    if (!file_.is_open()) return;
    if (base::Status committed = Commit(); !committed) hw::model::Run().ReportFailure(committed);
}

base::Status PacingLog::Commit() {
    if (failure_.ok() && !pending_.empty()) failure_ = file_.Write(pending_);
    return file_.CommitAfter(failure_);
}

}  // namespace output
