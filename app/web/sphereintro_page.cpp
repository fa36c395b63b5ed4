// The sphere intro in a web page: the modelled VGA and keyboard controller, shown
// on the page's canvas and typed on from the page. The page calls web_run on the
// click; the test hook's calls come before it.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "front/web/page_presenter.h"
#include "hw/model/keyboard/keyboard_controller.h"
#include "hw/model/run_control.h"
#include "hw/model/vga/graphics_picture.h"
#include "hw/model/vga/screen_dumps.h"
#include "hw/model/vga/vga.h"
#include "sphereintro/entry.h"

namespace {

// An ESC press is released this many retraces after it was pressed, as with --esc-at.
constexpr uint32_t EscReleaseDelayFrames = 3;

void TypeKey(const front::KeyEvent& key) {
    hw::model::KeyboardController& keyboard = hw::model::TheKeyboardController();
    if (key.extended) keyboard.Receive(hw::model::ExtendedPrefix);
    keyboard.Receive(key.pressed ? key.scan_code : uint8_t(key.scan_code | hw::ReleaseBit));
}

front::PagePresenter& Presenter() {
    static front::PagePresenter presenter(
        {hw::model::GraphicsPictureWidth, hw::model::GraphicsPictureHeight, hw::model::GraphicsFrame},
        [](std::span<uint8_t> rgb) { hw::model::RenderGraphicsPicture(hw::model::TheVga(), rgb); },
        [] { return hw::model::GraphicsDump(hw::model::TheVga()); }, TypeKey);
    return presenter;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_set_paced(int paced) { Presenter().SetPaced(paced != 0); }

EMSCRIPTEN_KEEPALIVE void web_dump_at(uint32_t frame) { Presenter().DumpAt(frame); }

// ESC pressed as retrace `frame` begins and released three retraces later.
EMSCRIPTEN_KEEPALIVE void web_esc_at(uint32_t frame) {
    hw::model::KeyboardController& keyboard = hw::model::TheKeyboardController();
    hw::model::Run().At(frame, [&keyboard] { keyboard.Receive(hw::EscMakeCode); });
    hw::model::Run().At(frame + EscReleaseDelayFrames,
                        [&keyboard] { keyboard.Receive(hw::EscMakeCode | hw::ReleaseBit); });
}

// The intro takes no other keys from a script.
EMSCRIPTEN_KEEPALIVE void web_key_at(uint32_t) {}

EMSCRIPTEN_KEEPALIVE void web_run() {
    hw::model::PrintDosTextOnTextScreen();
    hw::model::Run().SetProcessEnd(std::exit);
    hw::model::Run().AddObserver(&Presenter());
    IntroMain();
}
}
