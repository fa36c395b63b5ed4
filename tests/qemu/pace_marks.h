// The lines "frame F tick T" that SPHPACE.COM writes to port E9h (at the first
// frame after each 18th timer tick), and the display rate they give in the
// machine's own time: frames over ticks of the PIT's 1193182 / 65536 Hz.
#pragma once

#include <string>

constexpr double TickHz = 1193182.0 / 65536.0;
constexpr double VgaFrameHz = 25175000.0 / (800.0 * 449.0);  // 70.086: 800 dots a line, 449 lines
constexpr long MeasuredTicks = 1100;                         // 60.4 s

struct PaceSpan {
    long frames = 0;
    long ticks = 0;
    double rate_hz() const { return ticks > 0 ? double(frames) / double(ticks) * TickHz : 0; }
};

// From the first line to the last.
PaceSpan SpanOf(const std::string& console);
