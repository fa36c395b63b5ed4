// A presenter of the tests' own, written against the presenter interface alone,
// on a virtual clock: the live show gives it the pacing, the host keys, Pause, the
// held ending and the close that every live front end shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "front/clock.h"
#include "front/frame_pacer.h"
#include "front/host_keys.h"
#include "front/live_show.h"
#include "front/presenter.h"
#include "hw/model/run_control.h"
#include "hw/model/virtual_clock.h"

namespace front {
namespace {

using namespace std::chrono_literals;

// Time that passes only when waited for.
class VirtualClock : public Clock {
public:
    TimePoint Now() override { return now; }
    Duration WaitUntil(TimePoint due) override {
        now = std::max(now, due);
        return {};
    }
    TimePoint now{1000s};
};

// The program's display: a picture whose version is the frame that drew it.
class CountingFrame : public FrameSource {
public:
    Picture Rgb() override { return {2, 1, rgb_, this, version, {}}; }
    uint64_t version = 0;

private:
    std::vector<uint8_t> rgb_ = std::vector<uint8_t>(6, 0);
};

// A picture as it reached the screen, and when.
struct Shown {
    const void* source;
    uint64_t version;
    int width;
    Clock::TimePoint at;
};

// The viewer's part is a script, one entry a poll: an event, or nothing (the
// presenter then waits as long as it was let).
class ScriptedPresenter : public Presenter {
public:
    explicit ScriptedPresenter(VirtualClock& clock) : clock_(clock) {}

    void Draw(FrameSource& frame) override { drawn_ = frame.Rgb(); }
    void Show() override { shown.push_back({drawn_.source, drawn_.version, drawn_.width, clock_.now}); }
    void Poll(std::vector<ViewerEvent>& events, std::chrono::milliseconds wait) override {
        std::optional<ViewerEvent> next;
        if (!script.empty()) {
            next = script.front();
            script.pop_front();
        }
        if (next) {
            events.push_back(*next);
        } else {
            clock_.now += wait;
        }
    }
    Picture OnScreen() const override { return drawn_; }
    void SetPaused(bool paused) override { pauses.push_back(paused); }
    void End(bool by_itself) override { ended = by_itself ? "by itself" : "cut short"; }

    std::deque<std::optional<ViewerEvent>> script;
    std::vector<Shown> shown;
    std::vector<bool> pauses;
    std::string ended;

private:
    VirtualClock& clock_;
    Picture drawn_;
};

std::optional<ViewerEvent> Key(uint8_t scan_code, bool pressed = true) {
    return ViewerEvent{ViewerEvent::Kind::Key, {.scan_code = scan_code, .pressed = pressed}};
}
const std::optional<ViewerEvent> PausePressed = ViewerEvent{ViewerEvent::Kind::Key, PauseKey};
const std::optional<ViewerEvent> Nothing = std::nullopt;

constexpr uint8_t A = 0x1E, Space = 0x39, Ctrl = 0x1D, F12 = 0x58;
constexpr hw::model::FramePeriod Period = hw::model::TextFrame;
// `frames` display frames, exact to the nanosecond as the pacer counts them.
Clock::Duration Frames(uint64_t frames) {
    return std::chrono::duration_cast<Clock::Duration>(FramePacer::FramesDuration(frames, Period));
}

// The live show on the scripted presenter, with everything it hands on recorded.
struct ShowRun {
    VirtualClock clock;
    ScriptedPresenter presenter{clock};
    CountingFrame frame;
    std::vector<KeyEvent> keys;      // what reached the program
    std::vector<bool> music_paused;  // what the sound was told
    std::vector<uint64_t> screenshots;
    std::vector<uint64_t> logged;  // the frames the pacing log got
    LiveShow live{presenter, Settings()};

    LiveShowSettings Settings() {
        LiveShowSettings settings;
        settings.title = "test";
        settings.frame_period = Period;
        settings.frame = &frame;
        settings.clock = &clock;
        settings.on_key = [this](const KeyEvent& key) { keys.push_back(key); };
        settings.on_pause = [this](bool paused) { music_paused.push_back(paused); };
        settings.on_shown = [this](uint64_t shown, auto, auto, auto) { logged.push_back(shown); };
        settings.save_screenshot = [this](const Picture& picture) -> base::Result<std::string> {
            screenshots.push_back(picture.version);
            return std::string("test-0001.png");
        };
        // A 4x1 screen that is the cursor: white when shown.
        settings.ending = [](std::span<uint8_t> rgb, bool cursor_on) {
            std::fill(rgb.begin(), rgb.end(), cursor_on ? 0xFF : 0x00);
        };
        settings.ending_width = 4;
        settings.ending_height = 1;
        return settings;
    }

    // Retrace n begins (the presenter shows frame n - 1), then the program draws frame n.
    void Frames(uint64_t first, uint64_t last) {
        for (uint64_t n = first; n <= last; ++n) {
            live.OnRetrace(n);
            frame.version = n;
            live.OnFrame(n);
        }
    }
};

TEST(LiveShow, EachFrameIsShownWhenItsRetraceIsDueAndALateOneIsCaughtUpOn) {
    ShowRun run;
    const Clock::TimePoint start = run.clock.now;
    run.Frames(1, 5);
    run.clock.now += Frames(3);  // frame 5's work takes three frames
    run.Frames(6, 10);
    const std::vector<Shown>& shown = run.presenter.shown;
    ASSERT_EQ(shown.size(), 10u);
    // Retrace n shows frame n - 1 at its due time: the first retrace's time plus n - 1 periods.
    for (uint64_t n = 1; n <= 5; ++n) EXPECT_EQ(shown[n - 1].at, start + Frames(n - 1)) << n;
    for (uint64_t n = 2; n <= 10; ++n) EXPECT_EQ(shown[n - 1].version, n - 1) << n;
    // Late: retrace 6 is not waited for; 9 and 10 are back on their due times.
    EXPECT_EQ(shown[5].at, start + Frames(4) + Frames(3));
    for (uint64_t n = 9; n <= 10; ++n) EXPECT_EQ(shown[n - 1].at, start + Frames(n - 1)) << n;
    EXPECT_EQ(run.logged, (std::vector<uint64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(LiveShow, PauseHoldsTheRunItsSoundAndTheProgramsKeysAndMovesTheLaterFramesOn) {
    ShowRun run;
    run.Frames(1, 3);
    const Clock::TimePoint start = run.presenter.shown.front().at;
    // At retrace 4: Pause; a key the program must not get; 2 s of nothing; Pause again.
    run.presenter.script = {PausePressed, Key(A)};
    run.presenter.script.insert(run.presenter.script.end(), 20, Nothing);
    run.presenter.script.push_back(PausePressed);
    run.Frames(4, 5);
    EXPECT_EQ(run.music_paused, (std::vector<bool>{true, false}));
    EXPECT_EQ(run.presenter.pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(run.keys.empty()) << "a key typed while paused reached the program";
    // The pause lasted 20 waits of 100 ms: frame 3 was shown as it ended, and
    // every frame after it is due 2 s later than it was.
    const std::vector<Shown>& shown = run.presenter.shown;
    EXPECT_EQ(shown[3].at, start + Frames(3) + 2s);
    EXPECT_EQ(shown[4].at, start + Frames(4) + 2s);
}

TEST(LiveShow, TheHostKeysActInTheFrontEndAndTheRestReachTheProgram) {
    ShowRun run;
    run.presenter.script = {Nothing, Nothing, Key(F12), Key(F12, false), Key(A), Key(A, false)};
    run.Frames(1, 6);
    EXPECT_EQ(run.screenshots, (std::vector<uint64_t>{2})) << "F12 saves the picture on screen";
    ASSERT_EQ(run.keys.size(), 2u) << "F12 and its release are the front end's; A is the program's";
    EXPECT_EQ(run.keys[0].scan_code, A);
    EXPECT_TRUE(run.keys[0].pressed);
    EXPECT_FALSE(run.keys[1].pressed);
}

TEST(LiveShow, TheScreenDosLeavesIsHeldWithItsBlinkingCursorUntilAKey) {
    ShowRun run;
    run.Frames(1, 3);
    const size_t before = run.presenter.shown.size();
    // Twenty frames of the ending with Ctrl held (a modifier ends nothing), then space.
    run.presenter.script.assign(20, Key(Ctrl));
    run.presenter.script.push_back(Key(Space));
    run.live.OnEnd(/*by_itself=*/true);
    const std::vector<Shown>& shown = run.presenter.shown;
    // The last frame gets its display frame, then the ending one display frame each.
    ASSERT_EQ(shown.size(), before + 1 + 20);
    EXPECT_EQ(shown[before].version, 3u);
    const Clock::TimePoint start = shown.front().at;
    for (size_t i = before; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].width, i == before ? 2 : 4) << i;
        EXPECT_EQ(shown[i].at, start + Frames(i)) << i;
    }
    // The VGA blinks the cursor 8 frames on and 8 off: the picture changes every eighth frame.
    std::vector<uint64_t> pictures;
    for (size_t i = before + 1; i < shown.size(); ++i) pictures.push_back(shown[i].version);
    EXPECT_EQ(std::count(pictures.begin(), pictures.begin() + 8, pictures[0]), 8);
    EXPECT_EQ(std::count(pictures.begin() + 8, pictures.begin() + 16, pictures[8]), 8);
    EXPECT_NE(pictures[7], pictures[8]);
    EXPECT_NE(pictures[15], pictures[16]);
    EXPECT_TRUE(run.keys.empty()) << "the keys of the ending are not the program's";
    EXPECT_EQ(run.presenter.ended, "by itself");
}

TEST(LiveShow, ARunCutShortShowsItsLastFrameButNoEnding) {
    ShowRun run;
    run.Frames(1, 3);
    const size_t before = run.presenter.shown.size();
    run.live.OnEnd(/*by_itself=*/false);
    ASSERT_EQ(run.presenter.shown.size(), before + 1);
    EXPECT_EQ(run.presenter.shown.back().version, 3u);
    EXPECT_EQ(run.presenter.ended, "cut short");
}

TEST(LiveShow, ACloseEndsTheRunAtOnce) {
    auto close_at_retrace_2 = [] {
        ShowRun run;
        hw::model::Run().SetProcessEnd(std::exit);
        run.presenter.script = {Nothing, ViewerEvent{ViewerEvent::Kind::Close, {}}};
        run.Frames(1, 10);
        std::exit(3);  // not reached
    };
    EXPECT_EXIT(close_at_retrace_2(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace front
