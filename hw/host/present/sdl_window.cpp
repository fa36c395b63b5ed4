#include "hw/host/present/sdl_window.h"

#include "hw/host/present/sdl_keys.h"

#include <SDL.h>

#include <cstdlib>
#include <thread>

namespace host {

namespace {

// The picture is shown at the 4:3 of a VGA monitor whatever its pixel count.
constexpr int AspectWidth = 4;
constexpr int AspectHeight = 3;
// Falling further behind than this (a stalled machine, a dragged window) restarts
// the pacing from now instead of racing to catch up.
constexpr auto MaxLag = std::chrono::milliseconds(100);

std::chrono::nanoseconds FramesDuration(uint64_t frames, FramePeriod period) {
    // frames * dots / clock seconds, split so the product stays in 64 bits for any run.
    uint64_t dots = frames * period.dots;
    uint64_t whole_s = dots / period.clock_hz;
    uint64_t rest_ns = (dots % period.clock_hz) * 1000000000ull / period.clock_hz;
    return std::chrono::seconds(whole_s) + std::chrono::nanoseconds(rest_ns);
}

// A first window size of 4:3 that fits the screen with room for a title bar: the
// largest of 1280x960, 960x720 and 640x480 that does.
void ChooseWindowSize(int* width, int* height) {
    constexpr int TitleBarRoom = 64;
    SDL_Rect usable{};
    *width = 640;
    *height = 480;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    for (int w : {1280, 960, 640}) {
        int h = w * AspectHeight / AspectWidth;
        if (w <= usable.w && h <= usable.h - TitleBarRoom) {
            *width = w;
            *height = h;
            return;
        }
    }
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, PictureSource picture, KeyHandler on_key,
                                           std::string* error) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        *error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless";
        return nullptr;
    }
    // Only a windowing system shows the window: without one SDL would fall back to
    // drivers that draw nowhere, and the run would go on unseen.
    if (!std::getenv("SDL_VIDEODRIVER")) {
        std::string drivers = std::getenv("WAYLAND_DISPLAY") ? "wayland" : "";
        if (std::getenv("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // Ctrl-C is the program's to handle (it stops the run like a frame limit), not a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const char* display = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : std::getenv("DISPLAY");
        *error = std::string("cannot open a window on display ") + (display ? display : "?") + " (" + SDL_GetError() +
                 "); run with --headless";
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow(settings, std::move(picture), std::move(on_key)));
    int width = 0, height = 0;
    ChooseWindowSize(&width, &height);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window->window_) window->renderer_ = SDL_CreateRenderer(window->window_, -1, 0);
    if (window->renderer_)
        window->texture_ = SDL_CreateTexture(window->renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                             settings.width, settings.height);
    if (!window->texture_) {
        *error = std::string("cannot open a window (") + SDL_GetError() + "); run with --headless";
        window->Close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetRenderDrawColor(window->renderer_, 0, 0, 0, 255);
    SDL_RenderClear(window->renderer_);
    SDL_RenderPresent(window->renderer_);
    return window;
}

SdlWindow::SdlWindow(const WindowSettings& settings, PictureSource picture, KeyHandler on_key)
    : settings_(settings),
      picture_(std::move(picture)),
      on_key_(std::move(on_key)),
      rgb_(size_t(settings.width) * size_t(settings.height) * 3) {}

SdlWindow::~SdlWindow() { Close(); }

void SdlWindow::Close() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

void SdlWindow::OnRetrace(uint64_t frame) {
    PollEvents();
    WaitUntilDue(frame);
    Present();
}

void SdlWindow::OnFrame(uint64_t frame) {
    if (!texture_) return;
    picture_(rgb_);
    SDL_UpdateTexture(texture_, nullptr, rgb_.data(), settings_.width * 3);
    have_picture_ = true;
    unshown_frame_ = frame;
}

void SdlWindow::OnEnd(bool) {
    // The last frame is complete only as the run ends, with no retrace after it to
    // put it on screen: it gets its display frame like every other one, unless the
    // viewer has closed the window.
    if (unshown_frame_ != 0 && !closed_by_viewer_) {
        uint64_t shown_from = unshown_frame_ + 1;  // the retrace that would have followed it
        WaitUntilDue(shown_from);
        Present();
        WaitUntilDue(shown_from + 1);
    }
    Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                closed_by_viewer_ = true;
                Run().Stop(0);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    closed_by_viewer_ = true;
                    Run().Stop(0);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                KeyEvent key_event = ToPcKey(event.key.keysym.scancode, SDL_Keymod(event.key.keysym.mod),
                                             event.type == SDL_KEYDOWN, event.key.repeat != 0);
                if (key_event.scan_code == 0 || !on_key_) break;
                on_key_(key_event);
                break;
            }
            default:
                break;
        }
    }
}

void SdlWindow::WaitUntilDue(uint64_t frame) {
    auto now = std::chrono::steady_clock::now();
    auto due = base_time_ + FramesDuration(frame - base_frame_, settings_.frame_period);
    if (!paced_ || due + MaxLag < now) {
        paced_ = true;
        base_frame_ = frame;
        base_time_ = now;
        return;
    }
    if (due > now) std::this_thread::sleep_until(due);
}

void SdlWindow::Present() {
    if (!renderer_) return;
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    SDL_Rect target{0, 0, out_w, out_h};
    if (out_w * AspectHeight > out_h * AspectWidth) {
        target.w = out_h * AspectWidth / AspectHeight;
        target.x = (out_w - target.w) / 2;
    } else {
        target.h = out_w * AspectHeight / AspectWidth;
        target.y = (out_h - target.h) / 2;
    }
    SDL_RenderClear(renderer_);
    if (have_picture_) SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
    unshown_frame_ = 0;
}

}  // namespace host
