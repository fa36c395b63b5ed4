// A window that shows the modelled display: an RGB picture of any size (640x400
// for the planar graphics, 720x400 for the text screen), stretched to 4:3 as a
// VGA monitor shows both, scaled to the window and letterboxed; resizable.
//
// It is a RunObserver: as each retrace begins it handles the window's events and
// waits on a monotonic clock until that retrace is due, so the program runs at the
// display's frame rate; as each display frame completes it asks the picture source
// for the frame's picture; the last frame of a run is held on screen for its frame
// before the window closes. Closing the window ends the run at once (Run().Stop(0)).
// Key presses and releases go to the key handler as PC keyboard events.
//
// Use:
//     std::string error;
//     auto window = host::SdlWindow::Open({"name", 640, 400, host::GraphicsFrame},
//                                         [](std::span<uint8_t> rgb) { ... }, on_key, &error);
//     if (!window) { print error; exit 2; }
//     host::Run().AddObserver(window.get());
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hw/host/run_control.h"
#include "hw/host/virtual_clock.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace host {

// A key as the PC keyboard reports it in scan code set 1, and as a US-layout BIOS reads it.
struct KeyEvent {
    uint8_t scan_code = 0;  // make code without the release bit 80h; 0: the PC keyboard has no such key
    bool extended = false;  // sent after an E0h prefix (cursor keys, right Ctrl and Alt, ...)
    bool pressed = true;    // make (true) or break (false)
    bool repeat = false;    // a typematic repeat of a key held down
    uint8_t ascii = 0;      // the character the BIOS gives for the key with the shift state now, 0 if none
};

struct WindowSettings {
    std::string title;
    int width = 640;  // picture size in pixels
    int height = 400;
    FramePeriod frame_period = GraphicsFrame;
};

class SdlWindow : public RunObserver {
public:
    // Fills width * height * 3 bytes (RGB, rows top to bottom) with the picture of the frame just completed.
    using PictureSource = std::function<void(std::span<uint8_t> rgb)>;
    using KeyHandler = std::function<void(const KeyEvent&)>;

    // Opens the window. Where there is no display, or no window can be opened,
    // returns null and sets `error` to one line that tells the user to use --headless.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, PictureSource picture, KeyHandler on_key,
                                           std::string* error);
    ~SdlWindow() override;

    void OnRetrace(uint64_t frame) override;
    void OnFrame(uint64_t frame) override;
    void OnEnd(bool by_itself) override;

private:
    SdlWindow(const WindowSettings& settings, PictureSource picture, KeyHandler on_key);
    void PollEvents();
    void WaitUntilDue(uint64_t frame);
    void Present();
    void Close();

    WindowSettings settings_;
    PictureSource picture_;
    KeyHandler on_key_;
    std::vector<uint8_t> rgb_;
    bool have_picture_ = false;
    uint64_t unshown_frame_ = 0;     // a frame whose picture the texture holds but no retrace has shown yet
    bool closed_by_viewer_ = false;  // the run ends because the window was closed: nothing more is shown
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // Pacing: retrace `base_frame_` was due at `base_time_`; later ones follow at the frame period.
    bool paced_ = false;
    uint64_t base_frame_ = 0;
    std::chrono::steady_clock::time_point base_time_;
};

}  // namespace host
