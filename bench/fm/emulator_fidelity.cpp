// How close each OPL2 emulator comes to the cycle-accurate one on the stored
// song: the song rendered by each, cut into 41 ms windows, and each window's
// energy in third-octave bands compared with what nuked makes. Reported: the
// overall level against nuked, and the mean difference in dB over the bands
// that carry sound. Phase is ignored: two good emulators differ there freely.
#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

#include "hw/model/fm/fm_card.h"
#include "hw/model/fm/opl_emulators.h"
#include "tests/support/fft.h"
#include "titlecard/song_module.h"

namespace {

constexpr size_t Window = 2048;
constexpr double Seconds = 35.0;
constexpr double FloorDb = -90.0;
constexpr double AudibleDb = -60.0;  // bands quieter than this in both renders are left out

std::vector<int16_t> Render(const hw::model::OplEmulator& emulator) {
    hw::model::FmCard card(emulator.make(hw::model::FmCard::SampleRateHz));
    std::vector<int16_t> out(static_cast<size_t>(Seconds * hw::model::FmCard::SampleRateHz));
    card.StartSong(SongModule, sizeof SongModule);
    card.Render(out.data(), out.size());
    return out;
}

// Band energies in dB of full scale, window after window.
std::vector<std::vector<double>> Bands(const std::vector<int16_t>& pcm) {
    std::vector<double> edges;
    for (double f = 44.7; f < 20000; f *= std::pow(2.0, 1.0 / 3)) edges.push_back(f);
    std::vector<std::vector<double>> windows;
    std::vector<std::complex<double>> a(Window);
    for (size_t at = 0; at + Window <= pcm.size(); at += Window) {
        for (size_t i = 0; i < Window; ++i) {
            double hann = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(Window));
            a[i] = hann * pcm[at + i] / 32768.0;
        }
        Fft(a);
        std::vector<double> bands(edges.size() - 1, 0.0);
        for (size_t k = 1; k < Window / 2; ++k) {
            double f = double(k) * hw::model::FmCard::SampleRateHz / double(Window);
            for (size_t b = 0; b + 1 < edges.size(); ++b) {
                if (f >= edges[b] && f < edges[b + 1]) bands[b] += std::norm(a[k]);
            }
        }
        for (double& e : bands) e = std::max(FloorDb, 10 * std::log10(e / (Window * Window / 4.0) + 1e-30));
        windows.push_back(bands);
    }
    return windows;
}

double RmsDb(const std::vector<int16_t>& pcm) {
    double sum = 0;
    for (int16_t s : pcm) sum += double(s) * s;
    return 10 * std::log10(sum / double(pcm.size()) / (32768.0 * 32768.0));
}

}  // namespace

int main() {
    const std::vector<int16_t> reference = Render(hw::model::DefaultOplEmulator());
    const auto reference_bands = Bands(reference);
    std::printf("emulator  level (dB FS)  vs nuked (dB)  mean band difference (dB)\n");
    for (const hw::model::OplEmulator& emulator : hw::model::OplEmulators()) {
        const std::string name(emulator.name);
        std::vector<int16_t> pcm = Render(emulator);
        auto bands = Bands(pcm);
        // Level differences are a gain, not a fault of fidelity: compare the shapes at equal level.
        double gain = RmsDb(reference) - RmsDb(pcm);
        double total = 0;
        size_t counted = 0;
        for (size_t w = 0; w < bands.size(); ++w) {
            for (size_t b = 0; b < bands[w].size(); ++b) {
                double mine = bands[w][b] + gain, theirs = reference_bands[w][b];
                if (mine < AudibleDb && theirs < AudibleDb) continue;
                total += std::fabs(mine - theirs);
                ++counted;
            }
        }
        std::printf("%-8s  %13.1f  %13.1f  %25.2f\n", name.c_str(), RmsDb(pcm), -gain,
                    counted ? total / double(counted) : 0.0);
    }
}
