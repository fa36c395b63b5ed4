// The colour text screen shown live on the terminal the program was started from:
// the card in ANSI colours on the alternate screen, paced at the display's frame
// rate by a monotonic clock like the window, keys typed on the terminal stored in
// the BIOS key buffer. The terminal is given back when the run ends (and on every
// other way out, see terminal_session.h); what DOS printed then appears on the
// normal screen below the shell's lines, as DOS leaves it.
//
// Use:
//     std::string error;
//     auto terminal = front::TerminalPresenter::Open(hw::model::TextFrame, on_key, &error);
//     if (!terminal) { print error; exit 2; }
//     hw::model::Run().AddObserver(terminal.get());
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "front/frame_pacer.h"
#include "front/terminal/terminal_canvas.h"
#include "hw/model/run_control.h"
#include "hw/model/vga/text_screen.h"

namespace front {

class TerminalPresenter : public hw::model::RunObserver {
public:
    // Gets each key as the BIOS key buffer stores it (scan code, character).
    using KeyHandler = std::function<void(uint16_t bios_word)>;

    // Takes over the terminal on standard output; null with a one-line `error` when
    // standard output is not a terminal.
    static std::unique_ptr<TerminalPresenter> Open(hw::model::FramePeriod period, KeyHandler on_key,
                                                   std::string* error);

    void OnRetrace(uint64_t frame) override;
    void OnFrame(uint64_t frame) override;
    void OnEnd(bool by_itself) override;

private:
    TerminalPresenter(hw::model::FramePeriod period, KeyHandler on_key, TerminalCanvas::Colours colours);
    void FollowSize();
    void ReadKeys();
    void Paint();

    KeyHandler on_key_;
    FramePacer pacer_;
    TerminalCanvas canvas_;
    std::array<uint8_t, hw::model::TextScreen::Bytes> frame_{};  // the last completed display frame
    TerminalCanvas::Palette palette_{};                          // and its colours
    bool have_frame_ = false;
    bool taken_ = false;  // the terminal is taken at the first retrace, after start-up's messages
};

}  // namespace front
