#include "front/web/page_presenter.h"

#include <emscripten.h>

#include <algorithm>

#include "front/web/page_calls.h"
#include "hw/model/run_control.h"

namespace front {

namespace {

// An animation frame comes within a display refresh; a wait that overshoots by more
// than this was a page the browser did not draw (a hidden tab): a pause.
constexpr auto MaxOvershoot = std::chrono::milliseconds(100);
// However far behind, the page gets a turn this often, so it stays responsive.
constexpr double MaxBusyMs = 50;
// Unpaced, the run gives the browser a turn this often.
constexpr double UnpacedSliceMs = 16;

double Milliseconds(Clock::Duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

}  // namespace

PagePresenter::PagePresenter() {
    hw::model::AddConsoleSink([this](std::string_view text) { printed_ += text; });
}

void PagePresenter::Draw(FrameSource& frame) {
    last_frame_ = &frame;
    last_frame_number_ = hw::model::Run().frame();
    // Unpaced, only the frame before the browser's turn can be seen: the others are not drawn.
    if (!paced_) {
        turn_next_ = emscripten_get_now() - last_turn_ms_ >= UnpacedSliceMs;
        if (!turn_next_) return;
    }
    Take(frame);
}

void PagePresenter::Take(FrameSource& frame) {
    const Picture picture = frame.Rgb();
    width_ = picture.width;
    height_ = picture.height;
    rgba_.resize(size_t(width_) * size_t(height_) * 4);
    for (size_t pixel = 0; pixel * 3 < picture.rgb.size(); ++pixel) {
        rgba_[4 * pixel] = picture.rgb[3 * pixel];
        rgba_[4 * pixel + 1] = picture.rgb[3 * pixel + 1];
        rgba_[4 * pixel + 2] = picture.rgb[3 * pixel + 2];
        rgba_[4 * pixel + 3] = 0xFF;
    }
    picture_frame_ = last_frame_number_;
}

void PagePresenter::Show() {
    if ((paced_ || turn_next_) && picture_frame_ != 0)
        page_present(double(picture_frame_), rgba_.data(), width_, height_);
    turn_next_ = false;
}

void PagePresenter::Poll(std::vector<ViewerEvent>& events, std::chrono::milliseconds) {
    for (int packed = page_take_key(); packed >= 0; packed = page_take_key()) {
        KeyEvent key;
        key.scan_code = uint8_t(packed & 0xFF);
        key.extended = (packed & 0x100) != 0;
        key.pressed = (packed & 0x200) != 0;
        key.ascii = uint8_t(packed >> 16);
        events.push_back({ViewerEvent::Kind::Key, key});
    }
}

Clock::Duration PagePresenter::WaitUntil(TimePoint due) {
    if (!paced_) {
        if (!turn_next_) return {};
        page_yield();
        last_turn_ms_ = emscripten_get_now();
        return {};
    }
    TimePoint now = Now();
    if (due <= now && emscripten_get_now() - last_turn_ms_ < MaxBusyMs) return {};
    page_wait_until(emscripten_get_now() + Milliseconds(due - now));
    last_turn_ms_ = emscripten_get_now();
    // While the page is hidden the browser gives it no animation frames: that time is
    // a pause, and every later retrace is due that much later, as after a pause in a window.
    Duration overshoot = Now() - std::max(due, now);
    return overshoot > MaxOvershoot ? overshoot : Duration::zero();
}

void PagePresenter::End(bool by_itself) {
    // The machine still holds the last frame, whose picture an unpaced run may have passed over.
    if (last_frame_ != nullptr && picture_frame_ != last_frame_number_) {
        Take(*last_frame_);
        page_present(double(picture_frame_), rgba_.data(), width_, height_);
    }
    // The card ends on its text screen, where DOS printed its line: the canvas says it.
    const bool text_on_screen = last_frame_ != nullptr && last_frame_->Text() != nullptr;
    page_end(printed_.c_str(), double(hw::model::Run().frame()), by_itself ? 1 : 0, text_on_screen ? 1 : 0);
}

}  // namespace front
