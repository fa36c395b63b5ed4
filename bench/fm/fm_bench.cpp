// The song player with each OPL2 emulator rendering the stored song to PCM, in
// times real time: seconds of audio made per second of the machine's time.
#include <benchmark/benchmark.h>

#include <vector>

#include "hw/model/fm/fm_card.h"
#include "titlecard/song_module.h"

namespace {

constexpr double SecondsRendered = 10.0;

// Player and chip: every sample made, as the sound device or a WAV file takes them.
void RenderSong(benchmark::State& state, const char* emulator) {
    hw::model::FmCard card(hw::model::MakeOplEmulator(emulator, hw::model::FmCard::SampleRateHz));
    std::vector<int16_t> block(1024);
    const uint64_t samples = static_cast<uint64_t>(SecondsRendered * hw::model::FmCard::SampleRateHz);
    for (auto _ : state) {
        card.StartSong(SongModule, sizeof SongModule);
        for (uint64_t made = 0; made < samples; made += block.size()) {
            card.Render(block.data(), block.size());
            benchmark::DoNotOptimize(block.data());
        }
    }
    state.counters["x_realtime"] =
        benchmark::Counter(SecondsRendered * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The player alone: the ticks and their register writes, no samples made.
void PlayerOnly(benchmark::State& state) {
    hw::model::FmCard card(hw::model::MakeOplEmulator("nuked", hw::model::FmCard::SampleRateHz));
    const uint64_t samples = static_cast<uint64_t>(SecondsRendered * hw::model::FmCard::SampleRateHz);
    for (auto _ : state) {
        card.StartSong(SongModule, sizeof SongModule);
        card.RenderUntil(card.sample_position() + samples);
    }
    state.counters["x_realtime"] =
        benchmark::Counter(SecondsRendered * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(RenderSong, nuked, "nuked")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderSong, satoh, "satoh")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderSong, woody, "woody")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderSong, ken, "ken")->Unit(benchmark::kMillisecond);
BENCHMARK(PlayerOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
