// The song player with each OPL2 emulator rendering the stored song to PCM, in
// times real time: seconds of audio made per second of the machine's time.
#include <benchmark/benchmark.h>

#include <vector>

#include "hw/model/fm/fm_card.h"
#include "hw/model/fm/opl_emulators.h"
#include "titlecard/song_module.h"

namespace {

constexpr double SecondsRendered = 10.0;

// Player and chip: every sample made, as the sound device or a WAV file takes them.
void RenderSong(benchmark::State& state, const hw::model::OplEmulator* emulator) {
    hw::model::FmCard card(emulator->make(hw::model::FmCard::SampleRateHz));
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
    hw::model::FmCard card(hw::model::MakeSilentChip());
    const uint64_t samples = static_cast<uint64_t>(SecondsRendered * hw::model::FmCard::SampleRateHz);
    for (auto _ : state) {
        card.StartSong(SongModule, sizeof SongModule);
        card.RenderUntil(card.sample_position() + samples);
    }
    state.counters["x_realtime"] =
        benchmark::Counter(SecondsRendered * double(state.iterations()), benchmark::Counter::kIsRate);
}

// One benchmark for each emulator of the table, named after it.
const bool registered = [] {
    for (const hw::model::OplEmulator& emulator : hw::model::OplEmulators())
        benchmark::RegisterBenchmark(("RenderSong/" + std::string(emulator.name)).c_str(), RenderSong, &emulator)
            ->Unit(benchmark::kMillisecond);
    return true;
}();
BENCHMARK(PlayerOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
