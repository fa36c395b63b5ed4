#include "hw/web/page_presenter.h"

#include <emscripten.h>

#include "hw/web/page_calls.h"

namespace web {

namespace {

// Falling further behind than this (a hidden tab, a stalled machine) restarts the
// pacing from now instead of racing to catch up.
constexpr double MaxLagMs = 100;
// However far behind, the page gets a turn this often, so it stays responsive.
constexpr double MaxBusyMs = 50;
// Unpaced, the run gives the browser a turn this often.
constexpr double UnpacedSliceMs = 16;

double FramesMs(uint64_t frames, host::FramePeriod period) {
    // frames * dots / clock seconds; whole seconds apart so the product stays exact in 64 bits.
    uint64_t dots = frames * period.dots;
    return double(dots / period.clock_hz) * 1000.0 + double(dots % period.clock_hz) * 1000.0 / double(period.clock_hz);
}

}  // namespace

PagePresenter::PagePresenter(PageSettings settings, PictureSource picture, DumpSource dump, KeyHandler on_key)
    : settings_(settings),
      picture_(std::move(picture)),
      dump_(std::move(dump)),
      on_key_(std::move(on_key)),
      rgb_(size_t(settings.width) * size_t(settings.height) * 3),
      rgba_(size_t(settings.width) * size_t(settings.height) * 4) {
    host::AddConsoleSink([this](std::string_view text) { printed_ += text; });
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
    if (!paced_) TakePicture(host::Run().frame());
    Present();
    page_end(printed_.c_str(), double(host::Run().frame()), by_itself ? 1 : 0);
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
    double now = emscripten_get_now();
    double due = base_ms_ + FramesMs(frame - base_frame_, settings_.frame_period);
    if (!started_ || due + MaxLagMs < now) {
        started_ = true;
        base_frame_ = frame;
        base_ms_ = due = now;
    }
    if (due <= now && now - last_yield_ms_ < MaxBusyMs) return;
    page_wait_until(due);
    last_yield_ms_ = emscripten_get_now();
}

void PagePresenter::TakeKeys() {
    for (int packed = page_take_key(); packed >= 0; packed = page_take_key()) {
        host::KeyEvent key;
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

}  // namespace web
