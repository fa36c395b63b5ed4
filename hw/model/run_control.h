// The run of one program on the modelled PC: the count of display frames, the
// events scheduled at retraces, the observers that see each finished frame, and
// the one way out.
//
// Frame model: the n-th retrace wait of a run (n from 1) begins display frame n.
// Frame n shows the machine as it stands when the program next waits for a
// retrace, leaves graphics mode, or ends, whichever comes first.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace hw::model {

// Something that watches the run: a window, a capture, a sound recorder.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // Retrace `frame` has just begun (devices latched, scheduled events fired).
    virtual void OnRetrace(uint64_t frame) { (void)frame; }
    // Display frame `frame` is complete: the devices hold what it shows.
    virtual void OnFrame(uint64_t frame) { (void)frame; }
    // The program ends; flush and close everything. `by_itself` is false when
    // the run was cut short by a frame limit or a closed window.
    virtual void OnEnd(bool by_itself) { (void)by_itself; }
};

class RunControl {
public:
    // The two halves of a retrace wait, around the devices' latches: EndFrame shows
    // the pending frame (and ends the run at the frame limit); BeginFrame counts the
    // next frame, runs its hooks and scheduled events and tells the observers.
    void EndFrame();
    void BeginFrame();

    // Called when the display leaves graphics mode: the pending frame is shown
    // with the graphics it had.
    void ShowPendingFrame();

    // DOS exit: the pending frame is shown, observers close, the process ends.
    [[noreturn]] void Exit(int return_code);

    // Ends the run at once without the program's exit text (frame limit, window closed).
    [[noreturn]] void Stop(int return_code);

    // How the process ends once the run is over, given its exit code: the main's
    // choice (std::exit), set before the program starts.
    using ProcessEnd = void (*)(int exit_code);
    void SetProcessEnd(ProcessEnd end) { process_end_ = end; }

    // Display frames are counted in 64 bits: at 70 a second the count never wraps.
    uint64_t frame() const { return frame_; }

    // Stops the run after display frame `last_frame` is shown (0: no limit).
    void SetFrameLimit(uint64_t last_frame) { frame_limit_ = last_frame; }
    uint64_t frame_limit() const { return frame_limit_; }

    // Runs `event` as retrace `frame` begins, after the devices have latched.
    void At(uint64_t frame, std::function<void()> event);

    // Runs `hook` as every retrace begins, before the scheduled events.
    void OnEveryRetrace(std::function<void()> hook);

    void AddObserver(RunObserver* observer);

    // An output the user asked for could not be made: the failure is said at
    // once, and the process ends with exit code 1 where it would have ended
    // with 0, once every observer has closed.
    void ReportFailure(const base::Status& failure);

private:
    void ShowFrame();
    void EndObservers(bool by_itself);
    [[noreturn]] void EndProcess(int return_code);

    uint64_t frame_ = 0;
    uint64_t shown_ = 0;
    uint64_t frame_limit_ = 0;
    bool failed_ = false;
    ProcessEnd process_end_ = nullptr;
    std::multimap<uint64_t, std::function<void()>> events_;
    std::vector<std::function<void()>> retrace_hooks_;
    std::vector<RunObserver*> observers_;
};

// The one run of this process.
RunControl& Run();

// Text that DOS prints: goes to stdout (its CR LF line ends as LF) and, as DOS
// printed it, to every console sink the main has added (a text screen that shows
// what is printed on it).
void AddConsoleSink(std::function<void(std::string_view)> sink);
void ConsoleWrite(std::string_view text);

}  // namespace hw::model
