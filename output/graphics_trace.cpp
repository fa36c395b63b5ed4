#include "output/graphics_trace.h"

#include <cstdio>

namespace output {

void GraphicsTrace::OnFrame(uint64_t frame) {
    if (!file_.is_open()) return;
    hw::model::Rgb6 background = vga_.dac(0);
    char line[64];
    int length = std::snprintf(line, sizeof line, "%llu %u %u %u %u\n", (unsigned long long)frame,
                               unsigned(vga_.latched_start()), unsigned(background.red), unsigned(background.green),
                               unsigned(background.blue));
    std::string error;
    if (!file_.Write(std::string_view(line, size_t(length)), &error)) {
        file_.Abandon();
        Fail(error);
    }
}

void GraphicsTrace::OnEnd(bool) {
    std::string error;
    if (file_.is_open() && !file_.Commit(&error)) Fail(error);
}

void GraphicsTrace::Fail(const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n", program_.c_str(), problem.c_str());
    hw::model::Run().ReportFailure();
}

}  // namespace output
