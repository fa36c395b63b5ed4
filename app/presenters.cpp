#include "app/presenters.h"

#include <unistd.h>

#include <array>
#include <cstdlib>

#include "front/sdl/sdl_window.h"
#include "front/terminal/terminal_presenter.h"

namespace app {

namespace {

base::Result<std::unique_ptr<front::Presenter>> OpenWindow(const ShowProfile& profile, const FrontEndOptions& options) {
    base::Result<std::unique_ptr<front::SdlWindow>> window =
        front::SdlWindow::Open({profile.name, profile.picture_width, profile.picture_height, options.fullscreen,
                                options.scale, options.screensaver_window});
    if (!window) return base::Failure(window.problem() + NoWindowAdvice(profile));
    return std::unique_ptr<front::Presenter>(std::move(*window));
}

base::Result<std::unique_ptr<front::Presenter>> OpenTerminal(const ShowProfile&, const FrontEndOptions&) {
    base::Result<std::unique_ptr<front::TerminalPresenter>> terminal = front::TerminalPresenter::Open();
    if (!terminal) return terminal.status();
    return std::unique_ptr<front::Presenter>(std::move(*terminal));
}

constexpr std::array<PresenterKind, 2> Kinds{{
    {"", "a window", false, false, true, OpenWindow},
    {"--terminal", "show the card on this terminal in ANSI colours (the default without a display)", true, true, false,
     OpenTerminal},
}};

bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

}  // namespace

std::span<const PresenterKind> PresenterKinds() { return Kinds; }

const PresenterKind* ChosenPresenter(const ShowProfile& profile, const FrontEndOptions& options, bool headless) {
    for (const PresenterKind& kind : Kinds)
        if (!kind.option.empty() && options.presenters.contains(std::string(kind.option))) return &kind;
    if (headless) return nullptr;
    if (options.screensaver_window.any())
        for (const PresenterKind& kind : Kinds)
            if (kind.adopts_windows) return &kind;
    if (!HaveDisplay() && ::isatty(STDOUT_FILENO))
        for (const PresenterKind& kind : Kinds)
            if (kind.without_display && CanShow(kind, profile)) return &kind;
    return &Kinds.front();
}

std::string NoWindowAdvice(const ShowProfile& profile) {
    std::string others;
    for (const PresenterKind& kind : Kinds)
        if (!kind.option.empty() && CanShow(kind, profile)) others += std::string(kind.option) + ", or ";
    std::string outputs = profile.has_card ? "--shot, --record, --wav" : "--shot, --record";
    return others.empty()
               ? "; instead, run with --headless (" + outputs + ")"
               : "; instead, run " + std::string(profile.name) + " " + others + "--headless (" + outputs + ")";
}

}  // namespace app
