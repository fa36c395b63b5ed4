#include "front/web/page_presenter.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>

#include "front/web/page_calls.h"

namespace front {

namespace {

using Clock = front::FramePacer::Clock;

// An animation frame comes within a display refresh; a wait that overshoots by more
// than this was a page the browser did not draw (a hidden tab): a pause.
constexpr auto MaxOvershoot = std::chrono::milliseconds(100);
// However far behind, the page gets a turn this often, so it stays responsive.
constexpr double MaxBusyMs = 50;
// Unpaced, the run gives the browser a turn this often.
constexpr double UnpacedSliceMs = 16;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

}  // namespace

PagePresenter::PagePresenter(PageSettings settings, PictureSource picture, DumpSource dump, KeyHandler on_key)
    : settings_(settings),
      picture_(std::move(picture)),
      dump_(std::move(dump)),
      on_key_(std::move(on_key)),
      rgb_(size_t(settings.width) * size_t(settings.height) * 3),
      rgba_(size_t(settings.width) * size_t(settings.height) * 4),
      pacer_(settings.frame_period) {
    hw::model::AddConsoleSink([this](std::string_view text) { printed_ += text; });
}

void PagePresenter::OnRetrace(uint64_t frame) {
    WaitUntilDue(frame);
    TakeKeys();
    if (paced_ || yield_next_) Present();
    yield_next_ = false;
}

void PagePresenter::OnFrame(uint64_t frame) {
    if (dump_frames_.erase(frame) != 0) {
        std::vector<uint8_t> bytes = dump_();
        page_deliver_dump(double(frame), bytes.data(), uint32_t(bytes.size()));
    }
    // Unpaced, only the frame before the browser's turn can be seen: the others are not drawn.
    if (!paced_) {
        yield_next_ = emscripten_get_now() - last_yield_ms_ >= UnpacedSliceMs;
        if (!yield_next_) return;
    }
    TakePicture(frame);
}

void PagePresenter::OnEnd(bool by_itself) {
    // The machine still holds the last frame, whose picture an unpaced run may have passed over.
    if (!paced_) TakePicture(hw::model::Run().frame());
    Present();
    page_end(printed_.c_str(), double(hw::model::Run().frame()), by_itself ? 1 : 0);
}

void PagePresenter::TakePicture(uint64_t frame) {
    picture_(rgb_);
    for (size_t pixel = 0; pixel * 3 < rgb_.size(); ++pixel) {
        rgba_[4 * pixel] = rgb_[3 * pixel];
        rgba_[4 * pixel + 1] = rgb_[3 * pixel + 1];
        rgba_[4 * pixel + 2] = rgb_[3 * pixel + 2];
        rgba_[4 * pixel + 3] = 0xFF;
    }
    picture_frame_ = frame;
}

void PagePresenter::WaitUntilDue(uint64_t frame) {
    if (!paced_) {
        if (!yield_next_) return;
        page_yield();
        last_yield_ms_ = emscripten_get_now();
        return;
    }
    Clock::time_point now = Clock::now();
    if (!pacer_.started()) pacer_.Start(frame, now);
    Clock::time_point due = pacer_.Due(frame);
    if (due <= now && emscripten_get_now() - last_yield_ms_ < MaxBusyMs) return;
    page_wait_until(emscripten_get_now() + Milliseconds(due - now));
    last_yield_ms_ = emscripten_get_now();
    // While the page is hidden the browser gives it no animation frames: that time is
    // a pause, and every later retrace is due that much later, as after a pause in a window.
    Clock::duration overshoot = Clock::now() - std::max(due, now);
    if (overshoot > MaxOvershoot) pacer_.Resume(overshoot);
}

void PagePresenter::TakeKeys() {
    for (int packed = page_take_key(); packed >= 0; packed = page_take_key()) {
        front::KeyEvent key;
        key.scan_code = uint8_t(packed & 0xFF);
        key.extended = (packed & 0x100) != 0;
        key.pressed = (packed & 0x200) != 0;
        key.ascii = uint8_t(packed >> 16);
        if (on_key_) on_key_(key);
    }
}

void PagePresenter::Present() {
    if (picture_frame_ != 0) page_present(double(picture_frame_), rgba_.data(), settings_.width, settings_.height);
}

}  // namespace front
