// The clocks of the modelled PC. Display frames come from the VGA's dot clock and
// its 449 lines a frame; timer ticks from the 8253's 1193182 Hz input divided by
// 65536. Times are exact rationals, kept as integer numerators and denominators.
#pragma once

#include <cstdint>

namespace hw::model {

// 640x400 graphics: 25.175 MHz dot clock, 800 dots a line, 449 lines a frame.
inline constexpr uint64_t VgaGraphicsDotClockHz = 25175000;
inline constexpr uint64_t VgaGraphicsDotsPerLine = 800;
// 80x25 text: 28.322 MHz dot clock, 900 dots a line (9-dot cells), 449 lines a frame.
inline constexpr uint64_t VgaTextDotClockHz = 28322000;
inline constexpr uint64_t VgaTextDotsPerLine = 900;
inline constexpr uint64_t VgaLinesPerFrame = 449;

// The system timer: 1193182 Hz into a divisor of 65536, about 18.2 ticks a second.
inline constexpr uint64_t PitInputClockHz = 1193182;
inline constexpr uint64_t PitDivisor = 65536;

// One display frame as a fraction of a second.
struct FramePeriod {
    uint64_t dots;      // dots in a frame
    uint64_t clock_hz;  // dot clock
    double rate_hz() const { return double(clock_hz) / double(dots); }
};
inline constexpr FramePeriod GraphicsFrame{VgaGraphicsDotsPerLine * VgaLinesPerFrame, VgaGraphicsDotClockHz};
inline constexpr FramePeriod TextFrame{VgaTextDotsPerLine * VgaLinesPerFrame, VgaTextDotClockHz};

// The number of whole samples at `sample_rate_hz` that lie before the start of frame `frame`.
inline uint64_t SamplesBeforeFrame(uint64_t frame, FramePeriod period, uint64_t sample_rate_hz) {
    return frame * period.dots * sample_rate_hz / period.clock_hz;
}

}  // namespace hw::model
