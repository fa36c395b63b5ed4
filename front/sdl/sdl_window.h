// A window that shows the modelled display: an RGB picture of any size (640x400
// for the planar graphics, 720x400 for the text screen) in the largest 4:3 box the
// window holds, scaled nearest-neighbour, letterboxed in black; resizable, and
// fullscreen at the desktop's resolution on request.
//
// It draws into the window's own surface with a scaler of ours, so no GL (and no
// software GL on a machine without a GPU) is involved, and it redraws only the rows
// that changed since the frame on screen. Its keys are the PC keyboard's
// (sdl_keys.h). The rules of a live front end are the live show's (live_show.h).
//
// As a screensaver it draws into a window another program gives it instead
// (foreign_window.h), following that window's size, and reads no keys there:
// the screensaver's owner takes them.
//
// Use:
//     base::Result<std::unique_ptr<SdlWindow>> window = SdlWindow::Open(settings);
//     LiveShow show(**window, ...);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/status.h"
#include "front/picture_scaler.h"
#include "front/presenter.h"
#include "front/sdl/foreign_window.h"
#include "front/sdl/x11_window.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace front {

struct WindowSettings {
    std::string title;
    int width = 640;  // picture size in pixels
    int height = 400;
    bool fullscreen = false;
    int scale = 0;          // the window is `scale` times the picture's 4:3 size (640x480, 720x540); 0: what fits
    ForeignWindow foreign;  // a window to draw into instead of one of our own
};

class SdlWindow : public Presenter {
public:
    // Opens the window, black until the first frame. Where there is no display, or
    // no window can be opened, a failure that says why.
    static base::Result<std::unique_ptr<SdlWindow>> Open(const WindowSettings& settings);
    ~SdlWindow() override;

    void Draw(FrameSource& frame) override;
    void Show() override;
    void Poll(std::vector<ViewerEvent>& events, std::chrono::milliseconds wait) override;
    Picture OnScreen() const override;
    void ToggleFullscreen() override;
    void SetPaused(bool paused) override;
    void End(bool by_itself) override;

private:
    explicit SdlWindow(const WindowSettings& settings);
    base::Status CreateWindow();
    void HandleEvent(const SDL_Event& event, std::vector<ViewerEvent>& events);
    void SetPicture(int width, int height);
    void DrawPicture();
    bool PrepareSurface();
    void CoverDisplay(bool cover);
    void Close();

    WindowSettings settings_;
    // The picture drawn into the window, `picture_width_` x `picture_height_` RGB.
    int picture_width_ = 0;
    int picture_height_ = 0;
    std::vector<uint8_t> shown_;
    Picture taken_;  // its source and version
    bool have_picture_ = false;
    PictureChanges changes_;  // where shown_ changed since it was last drawn into the window
    bool redraw_all_ = true;  // the surface is new, resized or exposed
    bool paused_ = false;
    bool fullscreen_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* canvas_ = nullptr;  // 32-bit pixels to scale into, when the window's own are not
    PictureScaler scaler_;
    Box pending_rows_;  // drawn, to be put on screen at the next Show
    X11Window x11_;
    Box windowed_;  // the window's place before it covered the display itself
};

}  // namespace front
