#include "front/sdl/sdl_window.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "front/sdl/sdl_keys.h"
#include "front/sdl/sdl_library.h"

namespace front {

namespace {

constexpr int AspectWidth = 4;
constexpr int AspectHeight = 3;
constexpr int MaxDefaultScale = 2;
// Room left on the screen for a title bar and panels when the window size is chosen.
constexpr int TitleBarRoom = 64;

// The window: `scale` times the picture's 4:3 size; without one, the largest 4:3
// size up to twice it that fits the screen's usable area with room for a title
// bar, taking a little less where that gives every picture column whole pixels
// (the rule of the picture's own box, FitPicture).
void ChooseWindowSize(int picture_width, int scale, int* width, int* height) {
    *width = (scale == 0 ? 1 : scale) * picture_width;
    SDL_Rect usable{};
    if (scale == 0 && Sdl().GetDisplayUsableBounds(0, &usable) == 0) {
        const int room_width = std::min(usable.w, MaxDefaultScale * picture_width);
        const int room_height = std::min(usable.h - TitleBarRoom, room_width * AspectHeight / AspectWidth);
        const Box box = FitPicture(room_width, room_height, picture_width, picture_width * AspectHeight / AspectWidth);
        if (box.width >= AspectWidth) *width = box.width / AspectWidth * AspectWidth;
    }
    *height = *width * AspectHeight / AspectWidth;
}

// SDL asks the session's message bus for an input method and to hold off the
// screensaver. Where there is no session bus (no address, no
// $XDG_RUNTIME_DIR/bus: a bare X server, a kiosk), libdbus would launch one for
// the X display (dbus-launch --autolaunch), a daemon that outlives the program and
// a fork and exec before the window can open; no input method or screensaver
// listens on such a bus, so the program goes without it.
void GoWithoutAutolaunchedBus() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

// SDL's X11 driver opens the X input method as it starts, for text input, and
// libX11 then reads and parses the locale's whole compose table (800 KB for
// en_US.UTF-8: 6 ms, most of SDL's start, before the window can open). The
// programs take keys, never composed text, so SDL starts with an empty table
// unless the user names one; children (ffmpeg) get the environment as it was.
int InitVideoWithoutComposeTable() {
    const bool set = std::getenv("XCOMPOSEFILE") == nullptr && setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
    const int started = Sdl().InitSubSystem(SDL_INIT_VIDEO);
    if (set) unsetenv("XCOMPOSEFILE");
    return started;
}

}  // namespace

base::Result<std::unique_ptr<SdlWindow>> SdlWindow::Open(const WindowSettings& settings) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return base::Failure("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)");
    if (base::Status loaded = LoadSdl(); !loaded) return base::Failure("cannot open a window: " + loaded.problem());
    // Only a windowing system shows the window: without one SDL would fall back to
    // drivers that draw nowhere, and the run would go on unseen.
    if (!std::getenv("SDL_VIDEODRIVER")) {
        std::string drivers = std::getenv("WAYLAND_DISPLAY") ? "wayland" : "";
        if (std::getenv("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
        Sdl().SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    GoWithoutAutolaunchedBus();
    // Ctrl-C is the program's to handle (it stops the run like a frame limit), not a window close.
    Sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window surface is drawn by our own scaler: SDL must not put a GL renderer
    // (software GL on a machine without a GPU) behind it.
    Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (InitVideoWithoutComposeTable() != 0) {
        const char* display = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : std::getenv("DISPLAY");
        return base::Failure(std::string("cannot open a window on display ") + (display ? display : "?") + " (" +
                             Sdl().GetError() + ")");
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow(settings));
    if (base::Status created = window->CreateWindow(); !created) {
        window->Close();
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return created;
    }
    return window;
}

SdlWindow::SdlWindow(const WindowSettings& settings) : settings_(settings) {
    SetPicture(settings.width, settings.height);
}

SdlWindow::~SdlWindow() { Close(); }

base::Status SdlWindow::CreateWindow() {
    if (settings_.foreign.any()) {
        base::Result<SDL_Window*> adopted = AdoptWindow(settings_.foreign);
        if (!adopted) return adopted.status();
        window_ = *adopted;
    } else {
        int width = 0, height = 0;
        ChooseWindowSize(settings_.width, settings_.scale, &width, &height);
        window_ = Sdl().CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    }
    if (!window_) return base::Failure(std::string("cannot open a window (") + Sdl().GetError() + ")");
    // A window another program made keeps its own background, and its errors
    // are taken where it was adopted (foreign_window.h).
    if (!settings_.foreign.any()) x11_.Watch(window_);
    // Black until the first frame is complete: the X server's background, else
    // black pixels of our own (a Wayland surface shows nothing before one).
    const bool painted_black = x11_.PaintBlackBackground();
    if (settings_.fullscreen) ToggleFullscreen();
    if (!settings_.foreign.any()) Sdl().ShowWindow(window_);
    if (!PrepareSurface()) return base::Failure(std::string("cannot draw in the window (") + Sdl().GetError() + ")");
    if (!painted_black) {
        DrawPicture();
        Show();
    }
    return {};
}

void SdlWindow::Close() {
    if (canvas_) Sdl().FreeSurface(canvas_);
    if (window_ && settings_.foreign.any()) {
        ReleaseWindow(window_);
    } else if (window_) {
        // With the server gone SDL would wait for ever for its window to unmap: the
        // window went with the connection, and the process ends without it.
        if (!x11_.connection_lost()) Sdl().DestroyWindow(window_);
        x11_.Forget();
    }
    canvas_ = nullptr;
    window_ = nullptr;
}

void SdlWindow::End(bool) {
    const bool lost = x11_.connection_lost();
    Close();
    if (!lost) Sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::SetPicture(int width, int height) {
    if (width == picture_width_ && height == picture_height_) return;
    picture_width_ = width;
    picture_height_ = height;
    shown_.assign(size_t(width) * size_t(height) * 3, 0);
    changes_.Reset(width, height);
    have_picture_ = false;
    redraw_all_ = true;
}

void SdlWindow::Draw(FrameSource& frame) {
    if (!window_) return;
    const Picture picture = frame.Rgb();
    SetPicture(picture.width, picture.height);
    // An unchanged picture is the one shown: nothing to compare.
    if (have_picture_ && picture.SameAs(taken_)) return;
    const bool next_version = have_picture_ && !picture.drawn.empty() && picture.Follows(taken_);
    taken_ = picture;
    if (next_version) {
        // The source says where it drew since the picture shown: only there can they differ.
        for (const PictureArea& area : picture.drawn) changes_.MarkArea(area.x, area.y, area.width, area.height);
    } else if (have_picture_) {
        changes_.Mark(picture.rgb, shown_);
    } else {
        changes_.MarkAll();
        have_picture_ = true;
    }
    // Only what changed is copied: the card changes a few cells a step.
    changes_.CopyChanged(picture.rgb, shown_);
    DrawPicture();
}

void SdlWindow::Poll(std::vector<ViewerEvent>& events, std::chrono::milliseconds wait) {
    SDL_Event event;
    if (wait.count() > 0 && Sdl().WaitEventTimeout(&event, int(wait.count()))) HandleEvent(event, events);
    while (Sdl().PollEvent(&event)) HandleEvent(event, events);
    // Destroyed from outside, or the X server gone: as a close.
    if (x11_.gone()) events.push_back({ViewerEvent::Kind::Close, {}});
    // A window its owner destroyed: the show is over, as at a close.
    if (settings_.foreign.any() && AdoptedWindowLost()) events.push_back({ViewerEvent::Kind::Close, {}});
    // Paused, no frame comes to show what a resize or an expose asks for.
    if (paused_ && redraw_all_) {
        DrawPicture();
        Show();
    }
}

void SdlWindow::HandleEvent(const SDL_Event& event, std::vector<ViewerEvent>& events) {
    switch (event.type) {
        case SDL_QUIT:
            events.push_back({ViewerEvent::Kind::Close, {}});
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) events.push_back({ViewerEvent::Kind::Close, {}});
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED)
                redraw_all_ = true;
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (settings_.foreign.any()) return;  // the screensaver's keys, not the show's
            const SDL_Keysym& key = event.key.keysym;
            events.push_back({ViewerEvent::Kind::Key, ToPcKey(key.scancode, SDL_Keymod(key.mod),
                                                              event.type == SDL_KEYDOWN, event.key.repeat != 0)});
            return;
        }
        default:
            return;
    }
}

void SdlWindow::SetPaused(bool paused) {
    paused_ = paused;
    if (settings_.foreign.any()) return;  // another program's title
    Sdl().SetWindowTitle(window_,
                         paused ? (settings_.title + " (paused: Pause goes on)").c_str() : settings_.title.c_str());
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
// window's pixels, to be put on screen by Show.
void SdlWindow::DrawPicture() {
    if (!window_) return;
    if (!changes_.any() && !redraw_all_) return;
    if (redraw_all_ && !PrepareSurface()) return;
    SDL_Surface* surface = Sdl().GetWindowSurface(window_);
    if (!surface) return;
    SDL_Surface* target = canvas_ ? canvas_ : surface;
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

void SdlWindow::Show() {
    if (!window_) return;
    if (redraw_all_) DrawPicture();
    if (pending_rows_.height > 0) {
        SDL_Rect rows{pending_rows_.x, pending_rows_.y, pending_rows_.width, pending_rows_.height};
        Sdl().UpdateWindowSurfaceRects(window_, &rows, 1);
    }
    pending_rows_ = {};
}

Picture SdlWindow::OnScreen() const {
    if (!have_picture_) return {};
    return {picture_width_, picture_height_, shown_, this, 0, {}};
}

void SdlWindow::ToggleFullscreen() {
    if (settings_.foreign.any()) return;  // its size is its owner's
    fullscreen_ = !fullscreen_;
    if (x11_.on_x11() && !x11_.ManagerKeepsFullscreen())
        CoverDisplay(fullscreen_);
    else
        Sdl().SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    Sdl().ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
    redraw_all_ = true;
}

// On an X server without a window manager nobody grants SDL's fullscreen: the
// window covers its display itself (nothing there draws a border or a panel over
// it), and goes back to its place and size after.
void SdlWindow::CoverDisplay(bool cover) {
    if (cover) {
        SDL_Rect display{};
        if (Sdl().GetDisplayBounds(std::max(Sdl().GetWindowDisplayIndex(window_), 0), &display) != 0) return;
        Sdl().GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        Sdl().GetWindowSize(window_, &windowed_.width, &windowed_.height);
        Sdl().SetWindowPosition(window_, display.x, display.y);
        Sdl().SetWindowSize(window_, display.w, display.h);
        Sdl().RaiseWindow(window_);
    } else if (windowed_.width > 0) {
        Sdl().SetWindowSize(window_, windowed_.width, windowed_.height);
        Sdl().SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

}  // namespace front
