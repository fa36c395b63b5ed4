// A window that shows the modelled display: an RGB picture of any size (640x400
// for the planar graphics, 720x400 for the text screen) in the largest 4:3 box the
// window holds, scaled nearest-neighbour, letterboxed in black; resizable, and
// fullscreen at the desktop's resolution on request (Alt+Enter, F11).
//
// It draws into the window's own surface with a scaler of ours, so no GL (and no
// software GL on a machine without a GPU) is involved, and it redraws only the rows
// that changed since the frame on screen.
//
// It is a RunObserver: as each retrace begins it handles the window's events and
// waits on a steady clock until that retrace is due (a late one is not waited for,
// and later ones keep their due times), then shows the frame just completed. The
// host keys (Alt+Enter and F11 fullscreen, Ctrl+F5 and F12 screenshot, Pause)
// never reach the program; every other key goes to the key handler as the PC
// keyboard reports it. Closing the window ends the run at once (Run().Stop(0)).
// When the program ends by itself, the window goes on showing the screen DOS
// leaves (the ending picture, with its blinking cursor) until a key, a close or the
// frame limit, unless `close_at_end`.
//
// Use:
//     WindowSettings settings{.title = "name", .width = 640, .height = 400, ...};
//     auto window = front::SdlWindow::Open(settings, [](std::span<uint8_t> rgb) { ...; return true; }, on_key, &error);
//     if (!window) { print error; exit 2; }
//     hw::model::Run().AddObserver(window.get());  // after every other observer: the ending waits on the viewer
#pragma once

#include <bitset>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "front/frame_pacer.h"
#include "front/picture_scaler.h"
#include "hw/model/run_control.h"
#include "hw/model/virtual_clock.h"
#include "output/pacing_log.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace front {

// A key as the PC keyboard reports it in scan code set 1, and as a US-layout BIOS reads it.
struct KeyEvent {
    uint8_t scan_code = 0;  // make code without the release bit 80h; 0: the PC keyboard has no such key
    bool extended = false;  // sent after an E0h prefix (cursor keys, right Ctrl and Alt, ...)
    bool pressed = true;    // make (true) or break (false)
    bool repeat = false;    // a typematic repeat of a key held down
    uint8_t ascii = 0;      // the character the BIOS gives for the key with the shift state now, 0 if none
};

struct WindowSettings {
    std::string title;  // also the start of screenshots' names
    int width = 640;    // picture size in pixels
    int height = 400;
    hw::model::FramePeriod frame_period = hw::model::GraphicsFrame;
    bool fullscreen = false;
    int scale = 0;  // the window is `scale` times the picture's 4:3 size (640x480, 720x540); 0: what fits
    std::string pacing_log_path;
    bool close_at_end = false;
    // The Pause key: the run stands still; the sound must too.
    std::function<void(bool paused)> on_pause;
    // The screen DOS leaves when the program has ended (ending_width x ending_height
    // RGB), drawn with the cursor shown or not; none: the window closes at the end.
    std::function<void(std::span<uint8_t> rgb, bool cursor_on)> ending;
    int ending_width = 720;
    int ending_height = 400;
    // A signal asks the run to end: the ending is not waited on.
    std::function<bool()> interrupted;
};

class SdlWindow : public hw::model::RunObserver {
public:
    // Fills width * height * 3 bytes (RGB, rows top to bottom) with the picture of
    // the frame just completed and returns true; or returns false, `rgb` as it was,
    // when that picture is the one it gave last (the card's changes every fourth frame).
    using PictureSource = std::function<bool(std::span<uint8_t> rgb)>;
    using KeyHandler = std::function<void(const KeyEvent&)>;

    // Opens the window. Where there is no display, or no window can be opened,
    // returns null and sets `error` to one line that says why.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, PictureSource picture, KeyHandler on_key,
                                           std::string* error);
    ~SdlWindow() override;

    void OnRetrace(uint64_t frame) override;
    void OnFrame(uint64_t frame) override;
    void OnEnd(bool by_itself) override;

private:
    // What a key or a window event did to the window's loop.
    enum class Outcome { None, Closed, KeyPressed, PauseToggled };

    SdlWindow(const WindowSettings& settings, PictureSource picture, KeyHandler on_key);
    bool CreateWindow(std::string* error);
    Outcome HandleEvent(const SDL_Event& event, bool to_program);
    Outcome PollEvents(bool to_program);
    bool Pause();
    void ShowEnding(uint64_t first_frame);
    void WaitUntilDue(uint64_t frame);
    void SetPicture(int width, int height);
    void MarkChangedRows();
    void Present(uint64_t retrace);
    void DrawPicture();
    void ShowPicture(uint64_t retrace);
    bool PrepareSurface();
    void ToggleFullscreen();
    void TakeScreenshot();
    void Close();

    WindowSettings settings_;
    PictureSource picture_;
    KeyHandler on_key_;
    // The picture on screen and the next one, `picture_width_` x `picture_height_` RGB.
    int picture_width_ = 0;
    int picture_height_ = 0;
    std::vector<uint8_t> shown_;
    std::vector<uint8_t> next_;
    bool have_picture_ = false;
    PictureChanges changes_;         // where next_ differs from shown_
    bool redraw_all_ = true;         // the surface is new, resized or exposed
    uint64_t unshown_frame_ = 0;     // a frame whose picture is ready but no retrace has shown yet
    bool closed_by_viewer_ = false;  // the run ends because the window was closed: nothing more is shown
    bool fullscreen_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* canvas_ = nullptr;  // 32-bit pixels to scale into, when the window's own are not
    PictureScaler scaler_;
    Box pending_rows_;               // drawn, to be put on screen at the next retrace
    std::bitset<512> held_by_host_;  // host keys down: their releases are the window's too
    FramePacer pacer_;
    output::PacingLog pacing_log_;
};

}  // namespace front
