// The page's view of the modelled PC: a presenter that puts each display frame on
// the page's canvas and hands over the keys typed on the page, and the clock the
// live show paces by, which lets the browser run while the program waits.
//
// Waiting for a retrace lets the browser run until the first animation frame at or
// after the due time; however far behind the program is, the page still gets a
// turn every 50 ms, so it stays responsive. Time the page spent hidden (the
// browser gives it no animation frames) counts as a pause, as in a window. The
// page does not hold the screen DOS leaves: when the run ends, the page shows what
// DOS printed (where the last frame on the canvas, a text screen, does not show it
// already), and a button to run again.
//
// Unpaced (the test hook's choice), retraces are not waited for: the browser gets
// a turn every 16 ms and only the frame before it is drawn.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "front/clock.h"
#include "front/presenter.h"

namespace front {

class PagePresenter : public Presenter, public Clock {
public:
    PagePresenter();

    void SetPaced(bool paced) { paced_ = paced; }

    // Presenter
    void Draw(FrameSource& frame) override;
    void Show() override;
    void Poll(std::vector<ViewerEvent>& events, std::chrono::milliseconds wait) override;
    bool TakesHostKeys() const override { return false; }
    bool ShowsEnding() const override { return false; }
    void End(bool by_itself) override;

    // Clock
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
    Duration WaitUntil(TimePoint due) override;

private:
    void Take(FrameSource& frame);

    std::vector<uint8_t> rgba_;
    int width_ = 0;
    int height_ = 0;
    uint64_t picture_frame_ = 0;         // the frame whose picture rgba_ holds, 0 before the first
    FrameSource* last_frame_ = nullptr;  // the frame drawn last, taken or passed over
    uint64_t last_frame_number_ = 0;
    std::string printed_;  // what DOS printed during the run
    bool paced_ = true;
    double last_turn_ms_ = 0;  // when the browser last had its turn
    bool turn_next_ = false;   // unpaced: the browser gets its turn at the next retrace
};

}  // namespace front
