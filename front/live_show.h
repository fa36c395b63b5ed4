// A run shown live by a presenter, with the rules every live front end shares:
// - Pacing: as each retrace begins it waits on the clock until that retrace is
//   due (FramePacer: a late one is not waited for, and later ones keep their
//   due times), then has the presenter show the frame just completed; the last
//   frame gets its display frame too.
// - The viewer's keys go to the program as the PC keyboard reports them, but for
//   the host keys (host_keys.h), which act here: fullscreen, a screenshot of the
//   picture on screen (saved as the settings say), Pause (the run and its sound
//   stand still, the window stays live, until Pause again).
// - A close ends the run at once (Run().Stop(0)).
// - When the program ends by itself, the screen DOS leaves goes on show, its
//   cursor blinking, until a key, a close, a stop signal or the frame limit
//   (unless `close_at_end`, or the presenter gives its screen back instead).
// - When each frame was due and when it was shown, for a pacing log.
//
// It is a RunObserver: add it after every other observer, so that the ending
// waits on the viewer only once every file is complete.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/status.h"
#include "front/clock.h"
#include "front/frame_pacer.h"
#include "front/host_keys.h"
#include "front/presenter.h"
#include "hw/model/run_control.h"
#include "hw/model/virtual_clock.h"

namespace front {

struct LiveShowSettings {
    std::string title;  // the start of screenshots' names
    hw::model::FramePeriod frame_period = hw::model::GraphicsFrame;
    // What each display frame shows.
    FrameSource* frame = nullptr;
    // A key of the viewer's that is not a host key.
    std::function<void(const KeyEvent&)> on_key;
    // The screen DOS leaves when the program has ended (ending_width x
    // ending_height RGB), drawn with the cursor shown or not; none: no ending.
    std::function<void(std::span<uint8_t> rgb, bool cursor_on)> ending;
    int ending_width = 720;
    int ending_height = 400;
    bool close_at_end = false;
    // Pause: the sound must stand still too.
    std::function<void(bool paused)> on_pause;
    // A signal asks the run to end: the ending is not waited on, a pause ends.
    std::function<bool()> interrupted;
    // Each display frame shown: when it was due and when it was shown, and when
    // the first was due (the pacing's origin).
    std::function<void(uint64_t frame, Clock::TimePoint due, Clock::TimePoint shown, Clock::TimePoint origin)> on_shown;
    // Saves a screenshot, and says where; null: the front end takes none.
    std::function<base::Result<std::string>(const Picture& picture)> save_screenshot;
    Clock* clock = nullptr;  // what the pacing waits on (SteadyClock on the host)
};

class LiveShow : public hw::model::RunObserver {
public:
    LiveShow(Presenter& presenter, LiveShowSettings settings);

    void OnRetrace(uint64_t frame) override;
    void OnFrame(uint64_t frame) override;
    void OnEnd(bool by_itself) override;

private:
    // What the viewer's events came to.
    enum class Outcome { None, Closed, KeyPressed, PauseToggled };
    // Where the viewer's keys go: to the program, or they end the ending.
    enum class Keys { ToProgram, EndTheEnding };

    Outcome HandleEvents(Keys keys, std::chrono::milliseconds wait);
    Outcome HandleKey(const KeyEvent& key, Keys keys);
    bool Pause();  // false if the viewer closed meanwhile
    void ShowEnding(uint64_t first_frame);
    void WaitUntilDue(uint64_t frame);
    void Show(uint64_t retrace);
    void TakeScreenshot();
    bool interrupted() const { return settings_.interrupted && settings_.interrupted(); }

    Presenter& presenter_;
    LiveShowSettings settings_;
    Clock& clock_;
    FramePacer pacer_;
    std::vector<ViewerEvent> events_;
    std::bitset<KeyIndexCount> held_by_host_;  // host keys down: their releases are ours too
    uint64_t unshown_frame_ = 0;               // a frame drawn that no retrace has shown yet
    bool closed_by_viewer_ = false;            // the run ends because the viewer closed: nothing more is shown
};

}  // namespace front
