// The page's view of the modelled PC: a RunObserver that shows each display frame
// on the page's canvas, paced by the page's animation frames to the display's
// rate, and hands the keys typed on the page to the program.
//
// As each retrace begins it waits, letting the browser run, until that retrace
// is due by the window's FramePacer (retrace n is due n - first frame periods after
// the first; a late frame is not waited for and the program catches up; time the
// page spent hidden counts as a pause), then gives the program the keys typed
// meanwhile and puts the last completed frame on the canvas. As each frame completes it takes the frame's picture, and
// a dump of it when the test hook asked for that frame. When the run ends the last frame is shown and the page gets
// what DOS printed.
//
// Unpaced (the test hook's choice), retraces are not waited for: the browser gets
// a turn every few milliseconds and the run goes as fast as the page allows.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "front/frame_pacer.h"
#include "front/sdl/sdl_window.h"
#include "hw/model/run_control.h"
#include "hw/model/virtual_clock.h"

namespace front {

struct PageSettings {
    int width = 640;  // picture size in pixels
    int height = 400;
    hw::model::FramePeriod frame_period = hw::model::GraphicsFrame;
};

class PagePresenter : public hw::model::RunObserver {
public:
    // Fills width * height * 3 bytes (RGB, rows top to bottom) with the frame just completed.
    using PictureSource = std::function<void(std::span<uint8_t> rgb)>;
    // The bytes of a dump of the frame just completed, as the host's --dump writes them.
    using DumpSource = std::function<std::vector<uint8_t>()>;
    using KeyHandler = std::function<void(const front::KeyEvent&)>;

    PagePresenter(PageSettings settings, PictureSource picture, DumpSource dump, KeyHandler on_key);

    void DumpAt(uint64_t frame) { dump_frames_.insert(frame); }
    void SetPaced(bool paced) { paced_ = paced; }

    void OnRetrace(uint64_t frame) override;
    void OnFrame(uint64_t frame) override;
    void OnEnd(bool by_itself) override;

private:
    void TakePicture(uint64_t frame);
    void WaitUntilDue(uint64_t frame);
    void TakeKeys();
    void Present();

    PageSettings settings_;
    PictureSource picture_;
    DumpSource dump_;
    KeyHandler on_key_;
    std::set<uint64_t> dump_frames_;
    std::vector<uint8_t> rgb_;
    std::vector<uint8_t> rgba_;
    uint64_t picture_frame_ = 0;  // the frame whose picture rgba_ holds, 0 before the first
    std::string printed_;         // what DOS printed during the run
    bool paced_ = true;
    front::FramePacer pacer_;
    double last_yield_ms_ = 0;  // when the browser last had its turn
    bool yield_next_ = false;   // unpaced: the browser gets its turn at the next retrace
};

}  // namespace front
