// One frame's work of the intro on the modelled VGA, without the retrace wait:
// the sphere transform, the erase-and-plot pass of one page, one text step, and
// the three together in the frame loop's order.
#include <benchmark/benchmark.h>

#include "sphereintro/dots.h"
#include "sphereintro/frame_loop.h"
#include "sphereintro/loop_state.h"
#include "sphereintro/page_layout.h"
#include "sphereintro/screen_setup.h"
#include "sphereintro/sphere.h"
#include "sphereintro/text_pages.h"

namespace {

constexpr uint16_t PageFlip = SecondPage;   // XOR swaps the two page offsets
constexpr int16_t CentreYAfterFlyIn = 200;  // 200 frames of descent from row 0
constexpr uint16_t CellsPerPage = 342;

// The display as the opening leaves it (mode set, font unpacked, bars on both
// pages), once for the whole process.
void SetUpDisplayOnce() {
    static const bool done = [] {
        ScreenSetup();
        return true;
    }();
    (void)done;
}

// The show as it stands in the first frame after the fly-in: sphere centred
// between the bars, text layer about to type page 1, no ESC seen.
void StartTextPages() {
    SetUpDisplayOnce();
    AngleZ = 64;
    AngleY = 0;
    AngleX = 0;
    PageOffset = SecondPage;
    CentreY = CentreYAfterFlyIn;
    FlyInCount = 0;
    Phase = Running;
    TextIndex = 0;
    WriteCursor = {FirstColumnByte, FirstLineOffset};
    EraseCursor = {LastColumnByte, LastLineOffset};
    HoldCount = 0;
}

void BM_TransformSphere(benchmark::State& state) {
    StartTextPages();
    for (auto _ : state) {
        TurnSphere();
        benchmark::ClobberMemory();
    }
    state.counters["points_per_s"] = benchmark::Counter(SphereModelSize, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TransformSphere);

// One frame's sphere, erased and plotted into alternate pages as the loop does.
// With the sphere centred at row 200 every point lands in the window, so each
// pass erases and plots all 256 dots in four copies whatever the angles.
void BM_RedrawDots(benchmark::State& state) {
    StartTextPages();
    TurnSphere();
    for (auto _ : state) {
        PageOffset ^= PageFlip;
        RedrawDots(EraseListOfPage(PageOffset));
        benchmark::ClobberMemory();
    }
    state.counters["dots"] = double(EraseListOfPage(PageOffset).EraseListEnd - EraseListOfPage(PageOffset).Offsets);
}
BENCHMARK(BM_RedrawDots);

enum class GlyphStep { Write, Erase };

// One glyph cell into both pages: typed from the page text, or cleared.
void BM_TextStep(benchmark::State& state, GlyphStep step) {
    StartTextPages();
    uint16_t cells = 0;
    for (auto _ : state) {
        if (step == GlyphStep::Write) {
            WriteGlyph();
        } else {
            // Held at the first erasing count, the eraser clears a cell each call;
            // after a whole page its cursor goes back to the page's last cell.
            HoldCount = EraseStart;
            if (cells++ == CellsPerPage) {
                cells = 1;
                EraseCursor = {LastColumnByte, LastLineOffset};
            }
            EraseGlyph();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_TextStep, WriteGlyph, GlyphStep::Write);
BENCHMARK_CAPTURE(BM_TextStep, EraseGlyph, GlyphStep::Erase);

// A whole frame of the real frame loop, its retrace wait on the modelled VGA (a
// latch of the start address, nothing waited for), averaged over the text pages'
// cycle of typing, holding and erasing.
void BM_FrameWork(benchmark::State& state) {
    StartTextPages();
    for (auto _ : state) {
        RunFrame();
        benchmark::ClobberMemory();
    }
    state.counters["frames_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FrameWork);

}  // namespace
