// The colour text screen shown live on the terminal the program was started from:
// the card in ANSI colours on the alternate screen, keys typed on the terminal as
// the BIOS would store them. The terminal is taken at the first retrace, after
// start-up's messages, and given back when the run ends (and on every other way
// out, see terminal_session.h); what DOS printed then appears on the normal screen
// below the shell's lines, as DOS leaves it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/status.h"
#include "front/presenter.h"
#include "front/terminal/terminal_canvas.h"

namespace front {

class TerminalPresenter : public Presenter {
public:
    // Takes over the terminal on standard output; a failure when standard output
    // is not a terminal.
    static base::Result<std::unique_ptr<TerminalPresenter>> Open();

    void Draw(FrameSource& frame) override;
    void Show() override;
    void Poll(std::vector<ViewerEvent>& events, std::chrono::milliseconds wait) override;
    bool TakesHostKeys() const override { return false; }
    bool ShowsEnding() const override { return false; }
    void End(bool by_itself) override;

private:
    explicit TerminalPresenter(TerminalCanvas::Colours colours) : canvas_(colours) {}
    void Take();
    void FollowSize();

    TerminalCanvas canvas_;
    std::array<uint8_t, hw::model::TextScreen::Bytes> frame_{};  // the last completed display frame
    TerminalCanvas::Palette palette_{};                          // and its colours
    bool have_frame_ = false;
    bool taken_ = false;
};

}  // namespace front
