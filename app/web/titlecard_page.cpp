// The title card in a web page: the modelled text screen and BIOS key buffer on
// the page's canvas, the FM card in the page's audio worklet. The page calls
// web_run on the click; the test hook's calls come before it.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "front/web/page_presenter.h"
#include "hw/model/keyboard/bios_keyboard.h"
#include "hw/model/run_control.h"
#include "hw/model/vga/screen_dumps.h"
#include "hw/model/vga/text_picture.h"
#include "hw/model/vga/text_screen.h"
#include "hw/model/vga/vga.h"
#include "titlecard/entry.h"

namespace {

// The keyboard interrupt stores each press, typematic repeats included, in the BIOS buffer.
void StoreKey(const front::KeyEvent& key) {
    if (!key.pressed) return;
    uint16_t word = hw::model::BiosKeyWord(key.scan_code, key.ascii);
    if (word != 0) hw::model::TheBiosKeyBuffer().Push(word);
}

front::PagePresenter& Presenter() {
    static front::PagePresenter presenter(
        {hw::model::TextPictureWidth, hw::model::TextPictureHeight, hw::model::TextFrame},
        [](std::span<uint8_t> rgb) {
            hw::model::RenderTextScreen(hw::model::TheVga(), hw::model::TheTextScreen().memory, rgb);
        },
        [] { return hw::model::TextDump(hw::model::TheTextScreen()); }, StoreKey);
    return presenter;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_set_paced(int paced) { Presenter().SetPaced(paced != 0); }

EMSCRIPTEN_KEEPALIVE void web_dump_at(uint32_t frame) { Presenter().DumpAt(frame); }

// The card takes no ESC from a script; any key is its own.
EMSCRIPTEN_KEEPALIVE void web_esc_at(uint32_t) {}

// A space pressed into the BIOS key buffer as retrace `frame` begins, as with --key-at.
EMSCRIPTEN_KEEPALIVE void web_key_at(uint32_t frame) {
    hw::model::Run().At(frame, [] { hw::model::TheBiosKeyBuffer().Push(hw::model::SpaceKey); });
}

EMSCRIPTEN_KEEPALIVE void web_run() {
    hw::model::PrintDosTextOnTextScreen();
    hw::model::Run().SetProcessEnd(std::exit);
    hw::model::Run().AddObserver(&Presenter());
    TitleCardMain();
}
}
