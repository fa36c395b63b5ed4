#include "front/terminal/terminal_presenter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "front/terminal/terminal_keys.h"
#include "front/terminal/terminal_session.h"

namespace front {

base::Result<std::unique_ptr<TerminalPresenter>> TerminalPresenter::Open() {
    if (base::Status opened = terminal_session::Open(STDOUT_FILENO, STDIN_FILENO); !opened)
        return base::Failure("--terminal: " + opened.problem());
    // What DOS prints goes to standard output while the card has the alternate screen:
    // held in the stream's buffer, it reaches the normal screen when the run ends and
    // the terminal is given back. Nothing has been written to the stream yet.
    std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
    auto colours = TerminalCanvas::ColoursFor(std::getenv("COLORTERM"));
    return std::unique_ptr<TerminalPresenter>(new TerminalPresenter(colours));
}

void TerminalPresenter::Take() {
    if (taken_) return;
    terminal_session::Take();
    FollowSize();
    taken_ = true;
}

void TerminalPresenter::Draw(FrameSource& frame) {
    const TextCells* text = frame.Text();
    if (text == nullptr) return;
    std::copy(text->memory.begin(), text->memory.end(), frame_.begin());
    std::copy(text->colours.begin(), text->colours.end(), palette_.begin());
    have_frame_ = true;
}

void TerminalPresenter::Poll(std::vector<ViewerEvent>& events, std::chrono::milliseconds) {
    if (terminal_session::restored()) return;
    Take();
    if (terminal_session::TakeResize()) FollowSize();
    std::string bytes = terminal_session::ReadAvailable();
    // A terminal sends no releases: each key arrives as a press of the BIOS's word.
    for (uint16_t word : DecodeTerminalKeys(bytes))
        events.push_back({ViewerEvent::Kind::Key, {.scan_code = uint8_t(word >> 8), .ascii = uint8_t(word & 0xFF)}});
}

void TerminalPresenter::Show() {
    if (!have_frame_ || terminal_session::restored()) return;
    Take();
    std::string bytes = canvas_.Paint(frame_, palette_);
    if (!bytes.empty()) terminal_session::Write(bytes);
}

void TerminalPresenter::End(bool) { terminal_session::Restore(); }

void TerminalPresenter::FollowSize() {
    int rows = 0, columns = 0;
    terminal_session::Size(&rows, &columns);
    canvas_.Resize(rows, columns);
}

}  // namespace front
