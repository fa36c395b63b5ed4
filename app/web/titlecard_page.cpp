// The title card in a web page: the modelled text screen and BIOS key buffer on
// the page's canvas, the FM card in the page's audio worklet. The page calls
// web_run on the click; the test hook's calls come before it.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "hw/model/keyboard/bios_keyboard.h"
#include "hw/model/vga/text_picture.h"
#include "hw/model/run_control.h"
#include "hw/model/vga/screen_dumps.h"
#include "hw/model/vga/text_screen.h"
#include "hw/model/vga/vga.h"
#include "front/web/page_presenter.h"
#include "titlecard/entry.h"

namespace {

// The keyboard interrupt stores each press, typematic repeats included, in the BIOS buffer.
void StoreKey(const host::KeyEvent& key) {
    if (!key.pressed) return;
    uint16_t word = host::BiosKeyWord(key.scan_code, key.ascii);
    if (word != 0) host::TheBiosKeyBuffer().Push(word);
}

web::PagePresenter& Presenter() {
    static web::PagePresenter presenter(
        {host::TextPictureWidth, host::TextPictureHeight, host::TextFrame},
        [](std::span<uint8_t> rgb) { host::RenderTextScreen(host::TheVga(), host::TheTextScreen().memory, rgb); },
        [] { return host::TextDump(host::TheTextScreen()); }, StoreKey);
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
    host::Run().At(frame, [] { host::TheBiosKeyBuffer().Push(host::SpaceKey); });
}

EMSCRIPTEN_KEEPALIVE void web_run() {
    host::PrintDosTextOnTextScreen();
    host::Run().SetProcessEnd(std::exit);
    host::Run().AddObserver(&Presenter());
    TitleCardMain();
}
}
