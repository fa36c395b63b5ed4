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

bool PacingLog::Open(const std::string& path, std::string* error) { return file_.Open(path, error); }

void PacingLog::Record(uint64_t frame, Clock::time_point due, Clock::time_point presented, Clock::time_point origin) {
    if (!file_.is_open() || failed_) return;
    char line[64];
    int length = std::snprintf(line, sizeof line, "%llu %lld %lld\n", static_cast<unsigned long long>(frame),
                               Microseconds(due - origin), Microseconds(presented - origin));
    pending_.append(line, size_t(length));
    if (pending_.size() >= FlushBytes) {
        failed_ = !file_.Write(pending_, &error_);
        pending_.clear();
    }
}

bool PacingLog::Commit(std::string* error) {
    if (!failed_ && !pending_.empty()) failed_ = !file_.Write(pending_, &error_);
    if (failed_) {
        *error = error_;
        file_.Abandon();
        return false;
    }
    return file_.Commit(error);
}

}  // namespace output
