// The card's files written on a thread of their own, as in a window: the renderer
// (a sound device's callback) hands the samples and register writes to the writer
// through bounded queues and never waits for it. A hold on the writer stands for a
// stalled disk; the renders are counted, not timed. `make test-thread` runs these
// under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/spsc_queue.h"
#include "hw/fm/module_layout.h"
#include "hw/model/fm/fm_card.h"
#include "hw/model/fm/opl_emulators.h"
#include "hw/model/run_control.h"
#include "output/card_recorder.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace output {
namespace {

using hw::model::FmCard;

TEST(SpscQueue, PutsAllOrNoneAndTakesOldestFirstAcrossTheWrap) {
    base::SpscQueue<int> queue(5);
    ASSERT_EQ(queue.capacity(), 8u);  // a power of two
    const int items[] = {0, 1, 2, 3, 4, 5, 6, 7};
    int out[8] = {};
    EXPECT_TRUE(queue.Put(items, 6));
    EXPECT_FALSE(queue.Put(items, 3)) << "two places free: nothing is put";
    EXPECT_EQ(queue.Take(out, 4), 4u);
    EXPECT_TRUE(queue.Put(items + 6, 2));
    EXPECT_TRUE(queue.Put(items, 4)) << "across the end of the ring";
    EXPECT_FALSE(queue.Put(items, 1)) << "full";
    EXPECT_EQ(queue.Take(out, 8), 8u);
    EXPECT_EQ(std::vector<int>(out, out + 8), (std::vector<int>{4, 5, 6, 7, 0, 1, 2, 3}));
    EXPECT_EQ(queue.Take(out, 8), 0u);
}

// The writer thread waits at its hold until the test lets it go.
class WriterHold {
public:
    std::function<void()> hold() {
        return [this] {
            rounds_.fetch_add(1);
            released_.wait(false);
        };
    }
    void Release() {
        released_ = true;
        released_.notify_all();
    }
    int rounds() const { return rounds_.load(); }

private:
    std::atomic<bool> released_{false};
    std::atomic<int> rounds_{0};
};

std::vector<std::string> SortedFolder(const TempFolder& folder) {
    std::vector<std::string> names = ListFolder(folder.path());
    std::sort(names.begin(), names.end());
    return names;
}

constexpr size_t DeviceBlock = 768;  // what the sound device asks for at once

const std::vector<uint8_t> AnyModule(fm::PatternsOffset + fm::PatternBytes);

// A card on the stand-in player (a tone, a register write every timer tick) with
// its three files in `folder`.
struct RecordedCard {
    explicit RecordedCard(const TempFolder& folder)
        : card(hw::model::FindOplEmulator("nuked")->make(FmCard::SampleRateHz)) {
        files.wav_path = folder / "card.wav";
        files.wav_rate_hz = 44100;  // the resampler runs where the WAV is written
        files.opl_log_path = folder / "card.log";
        files.dro_path = folder / "card.dro";
        opened = recording.recorder.Open(card, files);
        card.StartSong(AnyModule.data(), uint16_t(AnyModule.size()));
    }
    // `seconds` of sound in the device's blocks, as its callback asks; the
    // number of calls that returned.
    size_t Play(uint32_t seconds) {
        std::vector<int16_t> out(DeviceBlock);
        const size_t calls = seconds * FmCard::SampleRateHz / DeviceBlock;
        size_t returned = 0;
        for (size_t i = 0; i < calls; ++i) {
            card.Render(out.data(), out.size());
            ++returned;
        }
        return returned;
    }
    std::vector<std::string> Contents() const {
        return {ReadFile(files.wav_path), ReadFile(files.opl_log_path), ReadFile(files.dro_path)};
    }

    FmCard card;
    CardFiles files;
    CardRecording recording;  // its recorder; an observer of a run
    CardRecorder& recorder = recording.recorder;
    base::Status opened;
};

TEST(CardFileThread, RendersGoOnWhileTheWriterIsHeldAndTheFilesAreTheDirectOnes) {
    constexpr uint32_t Seconds = 5;
    std::vector<std::string> direct;
    {
        TempFolder folder;
        RecordedCard headless(folder);
        ASSERT_TRUE(headless.opened) << headless.opened.problem();
        headless.Play(Seconds);
        ASSERT_TRUE(headless.recorder.Commit());
        direct = headless.Contents();
    }
    TempFolder folder;
    RecordedCard live(folder);
    ASSERT_TRUE(live.opened) << live.opened.problem();
    WriterHold hold;
    live.recorder.WriteOnThread(hold.hold());
    EXPECT_EQ(live.Play(Seconds), Seconds * FmCard::SampleRateHz / DeviceBlock);
    EXPECT_LE(hold.rounds(), 1) << "the writer wrote nothing meanwhile";
    EXPECT_FALSE(live.recorder.fell_behind());
    hold.Release();
    base::Status committed = live.recorder.Commit();
    ASSERT_TRUE(committed) << committed.problem();
    const std::vector<std::string> threaded = live.Contents();
    ASSERT_EQ(threaded.size(), direct.size());
    for (size_t i = 0; i < direct.size(); ++i) {
        EXPECT_GT(direct[i].size(), 100u) << i;
        EXPECT_TRUE(threaded[i] == direct[i])
            << "file " << i << ": " << threaded[i].size() << " bytes, " << direct[i].size() << " written directly";
    }
}

// More sound than the sample queue holds (10.5 s): the renders still return,
// nothing is dropped from a file that is made, and the WAV is not made at all.
void PlayPastTheQueueWithTheWriterHeld(RecordedCard& live, WriterHold& hold) {
    constexpr uint32_t Seconds = 11;
    live.recorder.WriteOnThread(hold.hold());
    EXPECT_EQ(live.Play(Seconds), Seconds * FmCard::SampleRateHz / DeviceBlock);
    EXPECT_TRUE(live.recorder.fell_behind());
    hold.Release();
}

TEST(CardFileThread, AWriterHeldPastItsQueueFailsTheFileItFellBehindOnAndLeavesNoPart) {
    TempFolder folder;
    RecordedCard live(folder);
    ASSERT_TRUE(live.opened) << live.opened.problem();
    WriterHold hold;
    PlayPastTheQueueWithTheWriterHeld(live, hold);
    base::Status committed = live.recorder.Commit();
    ASSERT_FALSE(committed);
    EXPECT_EQ(committed.problem(),
              live.files.wav_path + ": not written: the disk fell more than 10 s of sound behind the card");
    // The writes' queue holds far more than 11 s of them: the logs are whole.
    EXPECT_EQ(SortedFolder(folder), (std::vector<std::string>{"card.dro", "card.log"}));
}

// In a run, the next retrace ends it as a failed output does: the line naming the
// file, exit code 1.
TEST(CardFileThreadDeathTest, AWriterThatFellBehindEndsTheRunWithExitCode1) {
    // Forked before the writer thread is made, so the child may make threads.
    TempFolder folder;
    EXPECT_EXIT(
        {
            hw::model::Run().SetProcessEnd([](int code) { std::_Exit(code); });
            RecordedCard live(folder);
            hw::model::Run().AddObserver(&live.recording);
            WriterHold hold;
            PlayPastTheQueueWithTheWriterHeld(live, hold);
            hw::model::Run().EndFrame();
            hw::model::Run().BeginFrame();
            std::_Exit(0);  // not reached: the retrace ends the run
        },
        testing::ExitedWithCode(1), "card.wav: not written: the disk fell more than 10 s of sound behind the card");
    EXPECT_EQ(SortedFolder(folder), (std::vector<std::string>{"card.dro", "card.log"}));
}

}  // namespace
}  // namespace output
