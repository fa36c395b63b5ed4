#include "app/web/page_run.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

#include "front/live_show.h"
#include "front/web/page_dumps.h"
#include "front/web/page_presenter.h"
#include "hw/model/run_control.h"
#include "hw/model/vga/text_screen.h"

namespace app {

namespace {

front::PagePresenter& Presenter() {
    static front::PagePresenter presenter;
    return presenter;
}

front::PageDumps& Dumps() {
    static front::PageDumps dumps(PageProfile().dump);
    return dumps;
}

front::LiveShow& Show() {
    static front::LiveShow show = [] {
        // The page shows DOS's text itself: it holds no ending screen.
        front::LiveShowSettings settings = LiveShowSettingsOf(PageProfile());
        settings.clock = &Presenter();
        return front::LiveShow(Presenter(), std::move(settings));
    }();
    return show;
}

}  // namespace

}  // namespace app

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_set_paced(int paced) { app::Presenter().SetPaced(paced != 0); }

EMSCRIPTEN_KEEPALIVE void web_dump_at(uint32_t frame) { app::Dumps().At(frame); }

// The program's key, as --esc-at or --key-at presses it, as retrace `frame` begins.
EMSCRIPTEN_KEEPALIVE void web_key_at(uint32_t frame) { app::PageProfile().scripted_key(frame); }

EMSCRIPTEN_KEEPALIVE void web_run() {
    hw::model::PrintDosTextOnTextScreen();
    hw::model::Run().SetProcessEnd(std::exit);
    hw::model::Run().AddObserver(&app::Dumps());
    hw::model::Run().AddObserver(&app::Show());
    app::PageProfile().entry();
    std::abort();  // not reached: the program ends through DOS
}
}
