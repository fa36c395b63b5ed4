// The live front ends a program can be shown on, one row each; the window is
// the one shown unless the command line asks for another (or for none, with
// --headless). Adding a front end: its folder of front/ and a row here.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/front_end_options.h"
#include "app/shows/show_profile.h"
#include "base/status.h"
#include "front/presenter.h"

namespace app {

struct PresenterKind {
    std::string_view option;  // the flag that asks for it; empty: the default
    std::string_view help;
    bool text_screen_only;  // it shows the colour text screen, not the planar graphics
    bool without_display;   // where there is no display and stdout is a terminal, it is the default
    bool adopts_windows;    // it draws into a screensaver's window when given one
    base::Result<std::unique_ptr<front::Presenter>> (*open)(const ShowProfile& profile, const FrontEndOptions& options);
};

std::span<const PresenterKind> PresenterKinds();

// Whether `kind` can show `profile`'s display.
inline bool CanShow(const PresenterKind& kind, const ShowProfile& profile) {
    return !kind.text_screen_only || profile.text_screen;
}

// The presenter the options ask for (null: none, headless).
const PresenterKind* ChosenPresenter(const ShowProfile& profile, const FrontEndOptions& options, bool headless);

// Whether `kind` (null: headless) shows the run in a screensaver's window: as a
// screensaver, with no keys, no sound unless asked, and SIGTERM as its end.
inline bool ShowsAsScreensaver(const PresenterKind* kind, const FrontEndOptions& options) {
    return kind != nullptr && kind->adopts_windows && options.screensaver_window.any();
}

// What a user without a display can do instead, as the end of the line that says why.
std::string NoWindowAdvice(const ShowProfile& profile);

}  // namespace app
