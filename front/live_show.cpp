#include "front/live_show.h"

#include <vector>

#include "base/messages.h"

namespace front {

namespace {

// While paused, the viewer's events are looked for this often (a signal wakes no wait).
constexpr std::chrono::milliseconds PausedWait{100};

// The screen DOS leaves, drawn again only when its cursor changes.
class EndingScreen : public FrameSource {
public:
    EndingScreen(const LiveShowSettings& settings)
        : draw_(settings.ending),
          width_(settings.ending_width),
          height_(settings.ending_height),
          rgb_(size_t(width_) * size_t(height_) * 3) {}

    void SetCursor(bool on) {
        if (version_ != 0 && on == cursor_on_) return;
        cursor_on_ = on;
        draw_(rgb_, on);
        ++version_;
    }
    Picture Rgb() override { return {width_, height_, rgb_, this, version_, {}}; }

private:
    std::function<void(std::span<uint8_t>, bool)> draw_;
    int width_;
    int height_;
    std::vector<uint8_t> rgb_;
    bool cursor_on_ = false;
    uint64_t version_ = 0;
};

}  // namespace

LiveShow::LiveShow(Presenter& presenter, LiveShowSettings settings)
    : presenter_(presenter), settings_(std::move(settings)), clock_(*settings_.clock), pacer_(settings_.frame_period) {}

void LiveShow::OnRetrace(uint64_t frame) {
    WaitUntilDue(frame);
    Outcome outcome = HandleEvents(Keys::ToProgram, {});
    if (outcome == Outcome::PauseToggled && !Pause()) outcome = Outcome::Closed;
    if (outcome == Outcome::Closed) {
        closed_by_viewer_ = true;
        hw::model::Run().Stop(0);
    }
    Show(frame);
}

void LiveShow::OnFrame(uint64_t frame) {
    presenter_.Draw(*settings_.frame);
    unshown_frame_ = frame;
}

void LiveShow::OnEnd(bool by_itself) {
    // The last frame is complete only as the run ends, with no retrace after it to
    // put it on screen: it gets its display frame like every other one, unless the
    // viewer has closed.
    if (!closed_by_viewer_) {
        const uint64_t next_frame = unshown_frame_ != 0 ? unshown_frame_ + 1 : hw::model::Run().frame() + 1;
        if (unshown_frame_ != 0) {
            WaitUntilDue(next_frame);
            Show(next_frame);
        }
        if (by_itself && !settings_.close_at_end && settings_.ending && presenter_.ShowsEnding() && !interrupted())
            ShowEnding(next_frame + 1);
        else
            WaitUntilDue(next_frame + 1);
    }
    presenter_.End(by_itself);
}

// The screen DOS leaves, with its cursor blinking, until a key, a close, a signal or the frame limit.
void LiveShow::ShowEnding(uint64_t first_frame) {
    EndingScreen screen(settings_);
    const uint64_t limit = hw::model::Run().frame_limit();
    // Display frame n is shown as retrace n + 1 begins: the limit's frame at limit + 1.
    for (uint64_t frame = first_frame; limit == 0 || frame <= limit + 1; ++frame) {
        WaitUntilDue(frame);
        Outcome outcome = HandleEvents(Keys::EndTheEnding, {});
        if (outcome == Outcome::Closed || outcome == Outcome::KeyPressed) return;
        if (outcome == Outcome::PauseToggled && !Pause()) return;
        if (interrupted()) return;
        screen.SetCursor(hw::model::CursorShownAfter(frame - first_frame));
        presenter_.Draw(screen);
        Show(frame);
    }
    WaitUntilDue(limit + 2);
}

LiveShow::Outcome LiveShow::HandleEvents(Keys keys, std::chrono::milliseconds wait) {
    events_.clear();
    presenter_.Poll(events_, wait);
    Outcome outcome = Outcome::None;
    for (const ViewerEvent& event : events_) {
        Outcome this_one = event.kind == ViewerEvent::Kind::Close ? Outcome::Closed : HandleKey(event.key, keys);
        if (this_one != Outcome::None) outcome = this_one;
        if (outcome == Outcome::Closed) break;
    }
    return outcome;
}

LiveShow::Outcome LiveShow::HandleKey(const KeyEvent& key, Keys keys) {
    const size_t index = size_t(KeyIndex(key));
    const HostKey host_key = presenter_.TakesHostKeys() ? HostKeyOf(key) : HostKey::None;
    if (host_key != HostKey::None) {
        held_by_host_.set(index);
        if (key.repeat) return Outcome::None;
        if (host_key == HostKey::Fullscreen) presenter_.ToggleFullscreen();
        if (host_key == HostKey::Screenshot) TakeScreenshot();
        return host_key == HostKey::Pause ? Outcome::PauseToggled : Outcome::None;
    }
    if (!key.pressed && held_by_host_.test(index)) {
        held_by_host_.reset(index);
        return Outcome::None;
    }
    if (keys == Keys::EndTheEnding) return key.pressed && !IsModifierKey(key) ? Outcome::KeyPressed : Outcome::None;
    if (key.scan_code != 0 && settings_.on_key) settings_.on_key(key);
    return Outcome::None;
}

// The run stands still, the presenter stays live (fullscreen, screenshots, close),
// until Pause again.
bool LiveShow::Pause() {
    const Clock::TimePoint paused_at = clock_.Now();
    if (settings_.on_pause) settings_.on_pause(true);
    presenter_.SetPaused(true);
    Outcome outcome = Outcome::None;
    while (outcome != Outcome::PauseToggled && outcome != Outcome::Closed && !interrupted()) {
        outcome = HandleEvents(Keys::EndTheEnding, PausedWait);  // the program sees no keys while paused
    }
    presenter_.SetPaused(false);
    if (settings_.on_pause) settings_.on_pause(false);
    pacer_.Resume(clock_.Now() - paused_at);
    return outcome != Outcome::Closed;
}

void LiveShow::WaitUntilDue(uint64_t frame) {
    if (!pacer_.started()) pacer_.Start(frame, clock_.Now());
    if (Clock::Duration away = clock_.WaitUntil(pacer_.Due(frame)); away > Clock::Duration::zero()) pacer_.Resume(away);
}

// Puts the frame drawn last on screen as retrace `retrace` begins: display frame
// retrace - 1 is then shown.
void LiveShow::Show(uint64_t retrace) {
    presenter_.Show();
    if (retrace > 1 && settings_.on_shown)
        settings_.on_shown(retrace - 1, pacer_.Due(retrace), clock_.Now(), pacer_.started_at());
    unshown_frame_ = 0;
}

void LiveShow::TakeScreenshot() {
    if (!settings_.save_screenshot) return;
    const Picture shown = presenter_.OnScreen();
    if (shown.rgb.empty()) {
        base::PrintMessage("screenshot not saved: no picture on screen yet");
        return;
    }
    base::Result<std::string> saved = settings_.save_screenshot(shown);
    base::PrintMessage(saved ? "screenshot " + *saved : "screenshot not saved: " + saved.problem());
}

}  // namespace front
