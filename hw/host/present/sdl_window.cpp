#include "hw/host/present/sdl_window.h"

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

// Scan code set 1 of a PC/AT keyboard, by the USB usage SDL reports. Extended keys
// are sent after an E0h prefix.
struct Set1Key {
    uint8_t code;
    bool extended;
};

Set1Key ToSet1(SDL_Scancode key) {
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) {
        // Set 1 numbers the letters by their place on the keyboard, row by row.
        static constexpr uint8_t Letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        return {Letters[key - SDL_SCANCODE_A], false};
    }
    if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_0) return {uint8_t(0x02 + (key - SDL_SCANCODE_1)), false};
    if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10) return {uint8_t(0x3B + (key - SDL_SCANCODE_F1)), false};
    switch (key) {
        case SDL_SCANCODE_ESCAPE: return {0x01, false};
        case SDL_SCANCODE_MINUS: return {0x0C, false};
        case SDL_SCANCODE_EQUALS: return {0x0D, false};
        case SDL_SCANCODE_BACKSPACE: return {0x0E, false};
        case SDL_SCANCODE_TAB: return {0x0F, false};
        case SDL_SCANCODE_LEFTBRACKET: return {0x1A, false};
        case SDL_SCANCODE_RIGHTBRACKET: return {0x1B, false};
        case SDL_SCANCODE_RETURN: return {0x1C, false};
        case SDL_SCANCODE_LCTRL: return {0x1D, false};
        case SDL_SCANCODE_SEMICOLON: return {0x27, false};
        case SDL_SCANCODE_APOSTROPHE: return {0x28, false};
        case SDL_SCANCODE_GRAVE: return {0x29, false};
        case SDL_SCANCODE_LSHIFT: return {0x2A, false};
        case SDL_SCANCODE_BACKSLASH: return {0x2B, false};
        case SDL_SCANCODE_COMMA: return {0x33, false};
        case SDL_SCANCODE_PERIOD: return {0x34, false};
        case SDL_SCANCODE_SLASH: return {0x35, false};
        case SDL_SCANCODE_RSHIFT: return {0x36, false};
        case SDL_SCANCODE_KP_MULTIPLY: return {0x37, false};
        case SDL_SCANCODE_LALT: return {0x38, false};
        case SDL_SCANCODE_SPACE: return {0x39, false};
        case SDL_SCANCODE_CAPSLOCK: return {0x3A, false};
        case SDL_SCANCODE_NUMLOCKCLEAR: return {0x45, false};
        case SDL_SCANCODE_SCROLLLOCK: return {0x46, false};
        case SDL_SCANCODE_KP_7: return {0x47, false};
        case SDL_SCANCODE_KP_8: return {0x48, false};
        case SDL_SCANCODE_KP_9: return {0x49, false};
        case SDL_SCANCODE_KP_MINUS: return {0x4A, false};
        case SDL_SCANCODE_KP_4: return {0x4B, false};
        case SDL_SCANCODE_KP_5: return {0x4C, false};
        case SDL_SCANCODE_KP_6: return {0x4D, false};
        case SDL_SCANCODE_KP_PLUS: return {0x4E, false};
        case SDL_SCANCODE_KP_1: return {0x4F, false};
        case SDL_SCANCODE_KP_2: return {0x50, false};
        case SDL_SCANCODE_KP_3: return {0x51, false};
        case SDL_SCANCODE_KP_0: return {0x52, false};
        case SDL_SCANCODE_KP_PERIOD: return {0x53, false};
        case SDL_SCANCODE_NONUSBACKSLASH: return {0x56, false};
        case SDL_SCANCODE_F11: return {0x57, false};
        case SDL_SCANCODE_F12: return {0x58, false};
        case SDL_SCANCODE_KP_ENTER: return {0x1C, true};
        case SDL_SCANCODE_RCTRL: return {0x1D, true};
        case SDL_SCANCODE_KP_DIVIDE: return {0x35, true};
        case SDL_SCANCODE_RALT: return {0x38, true};
        case SDL_SCANCODE_HOME: return {0x47, true};
        case SDL_SCANCODE_UP: return {0x48, true};
        case SDL_SCANCODE_PAGEUP: return {0x49, true};
        case SDL_SCANCODE_LEFT: return {0x4B, true};
        case SDL_SCANCODE_RIGHT: return {0x4D, true};
        case SDL_SCANCODE_END: return {0x4F, true};
        case SDL_SCANCODE_DOWN: return {0x50, true};
        case SDL_SCANCODE_PAGEDOWN: return {0x51, true};
        case SDL_SCANCODE_INSERT: return {0x52, true};
        case SDL_SCANCODE_DELETE: return {0x53, true};
        case SDL_SCANCODE_LGUI: return {0x5B, true};
        case SDL_SCANCODE_RGUI: return {0x5C, true};
        case SDL_SCANCODE_APPLICATION: return {0x5D, true};
        default: return {0, false};
    }
}

// The US-layout characters of the BIOS for scan codes 00h..39h, unshifted and shifted.
constexpr char Plain[] = "\0\x1b" "1234567890-=\b\tqwertyuiop[]\r\0asdfghjkl;'`\0\\zxcvbnm,./\0*\0 ";
constexpr char Shifted[] = "\0\x1b" "!@#$%^&*()_+\b\tQWERTYUIOP{}\r\0ASDFGHJKL:\"~\0|ZXCVBNM<>?\0*\0 ";
static_assert(sizeof(Plain) == 0x3A + 1 && sizeof(Shifted) == 0x3A + 1);

uint8_t BiosCharacter(Set1Key key, SDL_Keymod mods) {
    if (key.extended) return key.code == 0x1C ? '\r' : key.code == 0x35 ? '/' : 0;
    if (key.code >= 0x3A) return 0;
    bool shift = (mods & KMOD_SHIFT) != 0;
    char plain = Plain[key.code];
    bool letter = plain >= 'a' && plain <= 'z';
    if (letter && (mods & KMOD_CAPS)) shift = !shift;
    if (mods & KMOD_CTRL) return letter ? uint8_t(plain - 'a' + 1) : 0;
    return uint8_t(shift ? Shifted[key.code] : plain);
}

std::chrono::nanoseconds FramesDuration(uint64_t frames, FramePeriod period) {
    // frames * dots / clock seconds, split so the product stays in 64 bits for any run.
    uint64_t dots = frames * period.dots;
    uint64_t whole_s = dots / period.clock_hz;
    uint64_t rest_ns = (dots % period.clock_hz) * 1000000000ull / period.clock_hz;
    return std::chrono::seconds(whole_s) + std::chrono::nanoseconds(rest_ns);
}

// A first window size of 4:3 that fits the screen: twice 640x480 if there is room.
void ChooseWindowSize(int* width, int* height) {
    SDL_Rect usable{};
    *width = 640;
    *height = 480;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    for (int scale : {2, 3, 1}) {  // 1280x960, 960x720 (as 3/2), 640x480
        int w = scale == 3 ? 960 : 640 * scale;
        int h = w * AspectHeight / AspectWidth;
        if (w <= usable.w && h <= usable.h - 64) {
            *width = w;
            *height = h;
            return;
        }
    }
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, PictureSource picture,
                                           KeyHandler on_key, std::string* error) {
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
    window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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

void SdlWindow::OnRetrace(uint32_t frame) {
    PollEvents();
    WaitUntilDue(frame);
    Present();
}

void SdlWindow::OnFrame(uint32_t) {
    if (!texture_) return;
    picture_(rgb_);
    SDL_UpdateTexture(texture_, nullptr, rgb_.data(), settings_.width * 3);
    have_picture_ = true;
}

void SdlWindow::OnEnd(bool) {
    Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                Run().Stop(0);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) Run().Stop(0);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                Set1Key key = ToSet1(event.key.keysym.scancode);
                if (key.code == 0 || !on_key_) break;
                KeyEvent key_event;
                key_event.scan_code = key.code;
                key_event.extended = key.extended;
                key_event.pressed = event.type == SDL_KEYDOWN;
                key_event.repeat = event.key.repeat != 0;
                key_event.ascii = BiosCharacter(key, SDL_Keymod(event.key.keysym.mod));
                on_key_(key_event);
                break;
            }
            default:
                break;
        }
    }
}

void SdlWindow::WaitUntilDue(uint32_t frame) {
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
}

}  // namespace host
