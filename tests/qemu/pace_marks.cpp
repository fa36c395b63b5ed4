#include "tests/qemu/pace_marks.h"

#include <cstdio>
#include <sstream>

PaceSpan SpanOf(const std::string& console) {
    std::istringstream lines(console);
    long first_frame = -1, first_tick = 0;
    PaceSpan span;
    for (std::string line; std::getline(lines, line);) {
        long frame = 0, tick = 0;
        size_t at = line.find("frame ");
        if (at == std::string::npos || std::sscanf(line.c_str() + at, "frame %ld tick %ld", &frame, &tick) != 2) continue;
        if (first_frame < 0) first_frame = frame, first_tick = tick;
        span.frames = frame - first_frame;
        span.ticks = tick - first_tick;
    }
    return span;
}
