#include "front/terminal/terminal_presenter.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "front/terminal/terminal_keys.h"
#include "front/terminal/terminal_session.h"
#include "hw/model/vga/vga.h"

namespace front {

std::unique_ptr<TerminalPresenter> TerminalPresenter::Open(hw::model::FramePeriod period, KeyHandler on_key,
                                                           std::string* error) {
    std::string problem;
    if (!terminal_session::Open(STDOUT_FILENO, STDIN_FILENO, &problem)) {
        *error = "--terminal: " + problem;
        return nullptr;
    }
    // What DOS prints goes to standard output while the card has the alternate screen:
    // held in the stream's buffer, it reaches the normal screen when the run ends and
    // the terminal is given back. Nothing has been written to the stream yet.
    std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
    auto colours = TerminalCanvas::ColoursFor(std::getenv("COLORTERM"));
    return std::unique_ptr<TerminalPresenter>(new TerminalPresenter(period, std::move(on_key), colours));
}

TerminalPresenter::TerminalPresenter(hw::model::FramePeriod period, KeyHandler on_key, TerminalCanvas::Colours colours)
    : on_key_(std::move(on_key)), pacer_(period), canvas_(colours) {}

void TerminalPresenter::OnRetrace(uint64_t frame) {
    if (terminal_session::restored()) return;
    if (!taken_) {
        terminal_session::Take();
        FollowSize();
        taken_ = true;
    }
    if (terminal_session::TakeResize()) FollowSize();
    ReadKeys();
    pacer_.WaitUntilDue(frame);
    Paint();
}

void TerminalPresenter::OnFrame(uint64_t) {
    frame_ = hw::model::TheTextScreen().memory;
    for (int index = 0; index < 16; ++index)
        palette_[size_t(index)] = hw::model::TextColour(hw::model::TheVga(), index);
    have_frame_ = true;
}

void TerminalPresenter::OnEnd(bool) { terminal_session::Restore(); }

void TerminalPresenter::FollowSize() {
    int rows = 0, columns = 0;
    terminal_session::Size(&rows, &columns);
    canvas_.Resize(rows, columns);
}

void TerminalPresenter::ReadKeys() {
    std::string bytes = terminal_session::ReadAvailable();
    if (bytes.empty() || !on_key_) return;
    for (uint16_t key : DecodeTerminalKeys(bytes)) on_key_(key);
}

void TerminalPresenter::Paint() {
    if (!have_frame_) return;
    std::string bytes = canvas_.Paint(frame_, palette_);
    if (!bytes.empty()) terminal_session::Write(bytes);
}

}  // namespace front
