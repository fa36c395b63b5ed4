// hscplay's --dro capture played by another program: Debian's adplay (AdPlug's
// player, which reads DOSBox's captures) renders it as hscplay renders the song
// itself with the same OPL2 emulator. The two players drive the chip on their
// own schedules (adplay rounds each wait to its sample blocks; our card ticks on
// the 8253's exact times), so notes may start a little apart; the sound must
// not otherwise differ.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/fm_host/sound_measures.h"
#include "tests/support/opl_capture.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr const char* Adplay = "/usr/bin/adplay";
constexpr uint32_t CardRateHz = 49716;

// Each of ours with the same emulator in adplay. adplay's nuked makes stereo
// only: both of its channels carry every OPL2 channel, and ours is its left one.
struct Pairing {
    const char* ours;
    const char* adplays;
    const char* channels;
};
constexpr Pairing Pairings[] = {{"woody", "woody", "--mono"}, {"nuked", "nuked", "--stereo"}};

// Measured on the stored song: every band within 0.3 dB for each of the four
// emulators (woody 0.23, nuked 0.26); 0.5 dB leaves room for rounding, not for
// a note out of place.
constexpr double BandToleranceDb = 0.5;
constexpr double HeardWithinDb = 40;  // bands further below the loudest are left out

TEST(DroPeer, AdplayPlaysTheCaptureAsHscplayPlaysTheSong) {
    if (::access(Adplay, X_OK) != 0) GTEST_SKIP() << "adplay is not installed";
    TempFolder folder;
    // One pass of the stored song, captured without a chip.
    RunResult captured = RunProgram(HSCPLAY_PATH, {"--opl", "none", "--dro", folder / "song.dro"});
    ASSERT_EQ(captured.exit_code, 0) << captured.err;

    for (const Pairing& pairing : Pairings) {
        SCOPED_TRACE(pairing.ours);
        const std::string ours = folder / (std::string(pairing.ours) + ".wav");
        const std::string theirs = folder / (std::string(pairing.adplays) + "-adplay.wav");
        RunResult rendered = RunProgram(HSCPLAY_PATH, {"--opl", pairing.ours, "--wav", ours});
        ASSERT_EQ(rendered.exit_code, 0) << rendered.err;
        RunResult played =
            RunProgram(Adplay, {"-O", "disk", "-d", theirs, "-e", pairing.adplays, "-o", "-f",
                                std::to_string(CardRateHz), pairing.channels, "--16bit", folder / "song.dro"});
        ASSERT_EQ(played.exit_code, 0) << played.err;
        const std::vector<int16_t> a = ReadWavChannel(ours), b = ReadWavChannel(theirs);
        ASSERT_GT(a.size(), 30u * CardRateHz);
        EXPECT_NEAR(double(b.size()), double(a.size()), TickMs / 1000 * CardRateHz);

        // Every clear onset (a 12 dB rise) of either has an onset (a 6 dB rise) of
        // the other within one timer tick.
        const std::vector<double> clear_a = Onsets(a, CardRateHz, 12), clear_b = Onsets(b, CardRateHz, 12);
        EXPECT_GT(clear_a.size(), 20u);
        EXPECT_EQ(OnsetsWithout(clear_a, Onsets(b, CardRateHz, 6), TickMs), std::vector<double>{});
        EXPECT_EQ(OnsetsWithout(clear_b, Onsets(a, CardRateHz, 6), TickMs), std::vector<double>{});

        const std::vector<double> levels_a = ThirdOctaveLevels(a, CardRateHz);
        const std::vector<double> levels_b = ThirdOctaveLevels(b, CardRateHz);
        const double loudest = *std::max_element(levels_a.begin(), levels_a.end());
        for (size_t band = 0; band < levels_a.size(); ++band) {
            if (levels_a[band] > loudest - HeardWithinDb) {
                EXPECT_NEAR(levels_b[band], levels_a[band], BandToleranceDb) << "band " << band;
            }
        }
    }
}

}  // namespace
