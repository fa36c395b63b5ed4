#include "front/sdl/sdl_window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "front/sdl/sdl_keys.h"
#include "front/sdl/sdl_library.h"
#include "output/screenshot_file.h"

namespace front {

namespace {

constexpr int AspectWidth = 4;
constexpr int AspectHeight = 3;
constexpr int MaxDefaultScale = 2;
// Room left on the screen for a title bar and panels when the window size is chosen.
constexpr int TitleBarRoom = 64;
// The VGA blinks the cursor on for 8 frames and off for 8.
constexpr uint32_t CursorBlinkFrames = 8;
// While paused, events are looked for this often (a signal does not wake SDL's wait).
constexpr int PausedWaitMs = 100;

// The window: `scale` times the picture's 4:3 size, or without one the largest
// whole multiple (at most 2) that fits the screen with room for a title bar.
void ChooseWindowSize(int picture_width, int scale, int* width, int* height) {
    if (scale == 0) {
        scale = 1;
        SDL_Rect usable{};
        if (Sdl().GetDisplayUsableBounds(0, &usable) == 0)
            for (int s = MaxDefaultScale; s > 1 && scale == 1; --s)
                if (s * picture_width <= usable.w &&
                    s * picture_width * AspectHeight / AspectWidth <= usable.h - TitleBarRoom)
                    scale = s;
    }
    *width = scale * picture_width;
    *height = *width * AspectHeight / AspectWidth;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, PictureSource picture, KeyHandler on_key,
                                           std::string* error) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        *error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)";
        return nullptr;
    }
    if (!LoadSdl(error)) {
        *error = "cannot open a window: " + *error;
        return nullptr;
    }
    // Only a windowing system shows the window: without one SDL would fall back to
    // drivers that draw nowhere, and the run would go on unseen.
    if (!std::getenv("SDL_VIDEODRIVER")) {
        std::string drivers = std::getenv("WAYLAND_DISPLAY") ? "wayland" : "";
        if (std::getenv("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
        Sdl().SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // Ctrl-C is the program's to handle (it stops the run like a frame limit), not a window close.
    Sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window surface is drawn by our own scaler: SDL must not put a GL renderer
    // (software GL on a machine without a GPU) behind it.
    Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const char* display = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : std::getenv("DISPLAY");
        *error =
            std::string("cannot open a window on display ") + (display ? display : "?") + " (" + Sdl().GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow(settings, std::move(picture), std::move(on_key)));
    if (!window->CreateWindow(error)) {
        window->Close();
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return window;
}

SdlWindow::SdlWindow(const WindowSettings& settings, PictureSource picture, KeyHandler on_key)
    : settings_(settings), picture_(std::move(picture)), on_key_(std::move(on_key)), pacer_(settings.frame_period) {
    SetPicture(settings.width, settings.height);
}

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::CreateWindow(std::string* error) {
    if (!settings_.pacing_log_path.empty() && !pacing_log_.Open(settings_.pacing_log_path, error)) return false;
    int width = 0, height = 0;
    ChooseWindowSize(settings_.width, settings_.scale, &width, &height);
    window_ = Sdl().CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_RESIZABLE);
    if (!window_) {
        *error = std::string("cannot open a window (") + Sdl().GetError() + ")";
        return false;
    }
    if (settings_.fullscreen) ToggleFullscreen();
    if (!PrepareSurface()) {
        *error = std::string("cannot draw in the window (") + Sdl().GetError() + ")";
        return false;
    }
    DrawPicture();  // black, until the first frame is complete
    ShowPicture(0);
    return true;
}

void SdlWindow::Close() {
    if (canvas_) Sdl().FreeSurface(canvas_);
    if (window_) Sdl().DestroyWindow(window_);
    canvas_ = nullptr;
    window_ = nullptr;
}

void SdlWindow::SetPicture(int width, int height) {
    if (width == picture_width_ && height == picture_height_) return;
    picture_width_ = width;
    picture_height_ = height;
    shown_.assign(size_t(width) * size_t(height) * 3, 0);
    next_.assign(shown_.size(), 0);
    changes_.Reset(width, height);
    have_picture_ = false;
    redraw_all_ = true;
}

void SdlWindow::OnRetrace(uint64_t frame) {
    if (PollEvents(true) == Outcome::PauseToggled && !Pause()) {
        closed_by_viewer_ = true;
        hw::model::Run().Stop(0);
    }
    Present(frame);
}

void SdlWindow::OnFrame(uint64_t frame) {
    if (!window_) return;
    SetPicture(settings_.width, settings_.height);
    // An unchanged picture leaves next_ equal to the one on screen: nothing to compare.
    if (picture_(next_) || !have_picture_) MarkChangedRows();
    unshown_frame_ = frame;
}

void SdlWindow::MarkChangedRows() {
    if (have_picture_) {
        changes_.Mark(next_, shown_);
        return;
    }
    changes_.MarkAll();
    have_picture_ = true;
}

void SdlWindow::OnEnd(bool by_itself) {
    // The last frame is complete only as the run ends, with no retrace after it to
    // put it on screen: it gets its display frame like every other one, unless the
    // viewer has closed the window.
    if (window_ && !closed_by_viewer_) {
        uint64_t next_frame = unshown_frame_ != 0 ? unshown_frame_ + 1 : hw::model::Run().frame() + 1;
        if (unshown_frame_ != 0) Present(next_frame);
        bool interrupted = settings_.interrupted && settings_.interrupted();
        if (by_itself && !settings_.close_at_end && settings_.ending && !interrupted)
            ShowEnding(next_frame + 1);
        else
            WaitUntilDue(next_frame + 1);
    }
    std::string error;
    if (pacing_log_.is_open() && !pacing_log_.Commit(&error)) {
        std::fprintf(stderr, "%s: %s\n", settings_.title.c_str(), error.c_str());
        hw::model::Run().ReportFailure();
    }
    Close();
    Sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

// The screen DOS leaves, with its cursor blinking, until a key, a close, a signal or the frame limit.
void SdlWindow::ShowEnding(uint64_t first_frame) {
    SetPicture(settings_.ending_width, settings_.ending_height);
    uint64_t limit = hw::model::Run().frame_limit();
    // Display frame n is shown as retrace n + 1 begins: the limit's frame at limit + 1.
    for (uint64_t frame = first_frame; limit == 0 || frame <= limit + 1; ++frame) {
        Outcome outcome = PollEvents(false);
        if (outcome == Outcome::Closed || outcome == Outcome::KeyPressed) return;
        if (outcome == Outcome::PauseToggled && !Pause()) return;
        if (settings_.interrupted && settings_.interrupted()) return;
        settings_.ending(next_, (frame - first_frame) / CursorBlinkFrames % 2 == 0);
        MarkChangedRows();
        Present(frame);
    }
    WaitUntilDue(limit + 2);
}

SdlWindow::Outcome SdlWindow::PollEvents(bool to_program) {
    Outcome outcome = Outcome::None;
    SDL_Event event;
    while (Sdl().PollEvent(&event)) {
        Outcome this_one = HandleEvent(event, to_program);
        if (this_one == Outcome::Closed && to_program) {
            closed_by_viewer_ = true;
            hw::model::Run().Stop(0);
        }
        if (this_one != Outcome::None) outcome = this_one;
        if (outcome == Outcome::Closed) break;
    }
    return outcome;
}

SdlWindow::Outcome SdlWindow::HandleEvent(const SDL_Event& event, bool to_program) {
    switch (event.type) {
        case SDL_QUIT:
            return Outcome::Closed;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return Outcome::Closed;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED)
                redraw_all_ = true;
            return Outcome::None;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            break;
        default:
            return Outcome::None;
    }
    const SDL_Keysym& key = event.key.keysym;
    const bool pressed = event.type == SDL_KEYDOWN;
    if (size_t(key.scancode) < held_by_host_.size()) {
        HostKey host_key = pressed ? ToHostKey(key.scancode, SDL_Keymod(key.mod)) : HostKey::None;
        if (host_key != HostKey::None) {
            held_by_host_.set(size_t(key.scancode));
            if (event.key.repeat) return Outcome::None;
            if (host_key == HostKey::Fullscreen) ToggleFullscreen();
            if (host_key == HostKey::Screenshot) TakeScreenshot();
            return host_key == HostKey::Pause ? Outcome::PauseToggled : Outcome::None;
        }
        if (!pressed && held_by_host_.test(size_t(key.scancode))) {
            held_by_host_.reset(size_t(key.scancode));
            return Outcome::None;
        }
    }
    if (!to_program) return pressed && !IsModifierKey(key.scancode) ? Outcome::KeyPressed : Outcome::None;
    KeyEvent pc_key = ToPcKey(key.scancode, SDL_Keymod(key.mod), pressed, event.key.repeat != 0);
    if (pc_key.scan_code != 0 && on_key_) on_key_(pc_key);
    return Outcome::None;
}

// The run stands still, the window stays live (fullscreen, screenshots, close), until Pause
// again; false if the window was closed meanwhile.
bool SdlWindow::Pause() {
    auto paused_at = FramePacer::Clock::now();
    if (settings_.on_pause) settings_.on_pause(true);
    Sdl().SetWindowTitle(window_, (settings_.title + " (paused: Pause goes on)").c_str());
    Outcome outcome = Outcome::None;
    while (outcome != Outcome::PauseToggled && outcome != Outcome::Closed) {
        if (settings_.interrupted && settings_.interrupted()) break;
        SDL_Event event;
        outcome = Sdl().WaitEventTimeout(&event, PausedWaitMs) ? HandleEvent(event, false) : Outcome::None;
        if (outcome == Outcome::KeyPressed) outcome = Outcome::None;  // the program does not see keys while paused
        if (redraw_all_) {
            DrawPicture();
            ShowPicture(0);
        }
    }
    Sdl().SetWindowTitle(window_, settings_.title.c_str());
    if (settings_.on_pause) settings_.on_pause(false);
    pacer_.Resume(FramePacer::Clock::now() - paused_at);
    return outcome != Outcome::Closed;
}

void SdlWindow::WaitUntilDue(uint64_t frame) {
    auto now = FramePacer::Clock::now();
    if (!pacer_.started()) pacer_.Start(frame, now);
    auto due = pacer_.Due(frame);
    if (due > now) std::this_thread::sleep_until(due);
}

bool SdlWindow::PrepareSurface() {
    SDL_Surface* surface = Sdl().GetWindowSurface(window_);
    if (!surface) return false;
    if (surface->format->BytesPerPixel == 4) {
        if (canvas_) Sdl().FreeSurface(canvas_);
        canvas_ = nullptr;
    } else if (!canvas_ || canvas_->w != surface->w || canvas_->h != surface->h) {
        // A display of fewer bits a pixel: scale into 32-bit pixels, and let SDL convert.
        if (canvas_) Sdl().FreeSurface(canvas_);
        canvas_ = Sdl().CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
        if (!canvas_) return false;
    }
    SDL_Surface* target = canvas_ ? canvas_ : surface;
    Box box = FitPicture(target->w, target->h, picture_width_, picture_height_);
    PixelLayout layout{target->format->Rshift, target->format->Gshift, target->format->Bshift};
    scaler_.Configure(picture_width_, picture_height_, box, layout);
    return true;
}

// Draws the rows that changed (all of them on a new or exposed surface) into the
// window's pixels, to be put on screen by ShowPicture once the retrace is due.
void SdlWindow::DrawPicture() {
    if (!window_) return;
    if (!changes_.any() && !redraw_all_) return;
    if (redraw_all_ && !PrepareSurface()) return;
    SDL_Surface* surface = Sdl().GetWindowSurface(window_);
    if (!surface) return;
    SDL_Surface* target = canvas_ ? canvas_ : surface;
    changes_.CopyChanged(next_, shown_);
    if (redraw_all_) {
        Sdl().FillRect(target, nullptr, Sdl().MapRGB(target->format, 0, 0, 0));
        changes_.MarkAll();
    }
    int first = 0, end = 0;
    if (SDL_MUSTLOCK(target)) Sdl().LockSurface(target);
    if (have_picture_)
        scaler_.Draw(shown_, changes_, static_cast<uint8_t*>(target->pixels), target->pitch, &first, &end);
    if (SDL_MUSTLOCK(target)) Sdl().UnlockSurface(target);
    SDL_Rect rows = redraw_all_ ? SDL_Rect{0, 0, target->w, target->h} : SDL_Rect{0, first, target->w, end - first};
    if (canvas_) Sdl().UpperBlit(canvas_, &rows, surface, &rows);
    // Rows drawn but not yet shown (a second draw before a show) are shown together.
    if (pending_rows_.height > 0 && rows.h > 0) {
        SDL_Rect pending{pending_rows_.x, pending_rows_.y, pending_rows_.width, pending_rows_.height};
        Sdl().UnionRect(&pending, &rows, &rows);
    }
    if (rows.h > 0) pending_rows_ = {rows.x, rows.y, rows.w, rows.h};
    redraw_all_ = false;
    changes_.Reset(picture_width_, picture_height_);
}

// Puts what DrawPicture drew on screen as retrace `retrace` begins: display frame
// retrace - 1 is then shown.
void SdlWindow::ShowPicture(uint64_t retrace) {
    if (!window_) return;
    if (pending_rows_.height > 0) {
        SDL_Rect rows{pending_rows_.x, pending_rows_.y, pending_rows_.width, pending_rows_.height};
        Sdl().UpdateWindowSurfaceRects(window_, &rows, 1);
    }
    pending_rows_ = {};
    if (retrace > 1 && pacing_log_.is_open())
        pacing_log_.Record(retrace - 1, pacer_.Due(retrace), FramePacer::Clock::now(), pacer_.started_at());
    unshown_frame_ = 0;
}

void SdlWindow::Present(uint64_t retrace) {
    DrawPicture();
    WaitUntilDue(retrace);
    ShowPicture(retrace);
}

void SdlWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    Sdl().SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    Sdl().ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
    redraw_all_ = true;
}

void SdlWindow::TakeScreenshot() {
    std::string error;
    std::string name =
        have_picture_ ? output::SaveScreenshot("", settings_.title, picture_width_, picture_height_, shown_, &error)
                      : "";
    if (!have_picture_) error = "no picture on screen yet";
    if (name.empty())
        std::fprintf(stderr, "%s: screenshot not saved: %s\n", settings_.title.c_str(), error.c_str());
    else
        std::fprintf(stderr, "%s: screenshot %s\n", settings_.title.c_str(), name.c_str());
}

}  // namespace front
