#include "hw/model/run_control.h"

#include <cstdio>
#include <cstdlib>

#include "base/messages.h"

namespace hw::model {

void RunControl::EndFrame() {
    ShowFrame();
    if (frame_limit_ != 0 && frame_ >= frame_limit_) Stop(0);
}

void RunControl::BeginFrame() {
    ++frame_;
    for (auto& hook : retrace_hooks_) hook();
    auto [first, last] = events_.equal_range(frame_);
    for (auto it = first; it != last; ++it) it->second();
    events_.erase(first, last);
    for (RunObserver* observer : observers_) observer->OnRetrace(frame_);
}

void RunControl::ShowPendingFrame() { ShowFrame(); }

void RunControl::ShowFrame() {
    if (frame_ == 0 || shown_ == frame_) return;
    shown_ = frame_;
    for (RunObserver* observer : observers_) observer->OnFrame(frame_);
}

void RunControl::EndObservers(bool by_itself) {
    for (RunObserver* observer : observers_) observer->OnEnd(by_itself);
    observers_.clear();
}

void RunControl::Exit(int return_code) {
    ShowFrame();
    EndObservers(true);
    EndProcess(return_code);
}

void RunControl::Stop(int return_code) {
    ShowFrame();
    EndObservers(false);
    EndProcess(return_code);
}

void RunControl::EndProcess(int return_code) {
    if (process_end_ == nullptr) {
        std::fputs("the run ended, but no main has said how the process ends\n", stderr);
        std::abort();
    }
    process_end_(failed_ && return_code == 0 ? 1 : return_code);
    std::abort();  // a process end that returns
}

void RunControl::ReportFailure(const base::Status& failure) {
    base::PrintMessage(failure.problem());
    failed_ = true;
}

void RunControl::At(uint64_t frame, std::function<void()> event) { events_.emplace(frame, std::move(event)); }

void RunControl::OnEveryRetrace(std::function<void()> hook) { retrace_hooks_.push_back(std::move(hook)); }

void RunControl::AddObserver(RunObserver* observer) { observers_.push_back(observer); }

RunControl& Run() {
    static RunControl run;
    return run;
}

namespace {
std::vector<std::function<void(std::string_view)>>& ConsoleSinks() {
    static std::vector<std::function<void(std::string_view)>> sinks;
    return sinks;
}
}  // namespace

void AddConsoleSink(std::function<void(std::string_view)> sink) { ConsoleSinks().push_back(std::move(sink)); }

void ConsoleWrite(std::string_view text) {
    base::ClearStatusLine();  // a progress line on the terminal ends before DOS's text
    // DOS ends its lines with CR LF, which the text screen acts on as it comes; on
    // the host's standard output a line ends in LF alone, as its tools expect.
    for (size_t at = 0; at < text.size();) {
        size_t line_end = text.find("\r\n", at);
        size_t end = line_end == std::string_view::npos ? text.size() : line_end;
        std::fwrite(text.data() + at, 1, end - at, stdout);
        if (line_end == std::string_view::npos) break;
        std::fputc('\n', stdout);
        at = line_end + 2;
    }
    for (auto& sink : ConsoleSinks()) sink(text);
}

}  // namespace hw::model
