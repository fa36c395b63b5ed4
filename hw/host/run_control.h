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

namespace host {

// Something that watches the run: a window, a capture, a sound recorder.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // Retrace `frame` has just begun (devices latched, scheduled events fired).
    virtual void OnRetrace(uint32_t frame) { (void)frame; }
    // Display frame `frame` is complete: the devices hold what it shows.
    virtual void OnFrame(uint32_t frame) { (void)frame; }
    // The program ends; flush and close everything. `by_itself` is false when
    // the run was cut short by a frame limit or a closed window.
    virtual void OnEnd(bool by_itself) { (void)by_itself; }
};

class RunControl {
public:
    // Called by WaitRetrace: completes the pending frame and begins the next.
    void BeginRetrace();

    // Called when the display leaves graphics mode: the pending frame is shown
    // with the graphics it had.
    void ShowPendingFrame();

    // DOS exit: the pending frame is shown, observers close, the process ends.
    [[noreturn]] void Exit(int return_code);

    // Ends the run at once without the program's exit text (frame limit, window closed).
    [[noreturn]] void Stop(int return_code);

    uint32_t frame() const { return frame_; }

    // Stops the run after display frame `last_frame` is shown (0: no limit).
    void SetFrameLimit(uint32_t last_frame) { frame_limit_ = last_frame; }
    uint32_t frame_limit() const { return frame_limit_; }

    // Runs `event` as retrace `frame` begins, after the devices have latched.
    void At(uint32_t frame, std::function<void()> event);

    // Runs `hook` as every retrace begins, before the scheduled events (device latches).
    void OnEveryRetrace(std::function<void()> hook);

    void AddObserver(RunObserver* observer);

    // An output the user asked for could not be made: the process ends with exit
    // code 1 where it would have ended with 0, once every observer has closed.
    void ReportFailure() { failed_ = true; }

private:
    void ShowFrame();
    void EndObservers(bool by_itself);

    uint32_t frame_ = 0;
    uint32_t shown_ = 0;
    uint32_t frame_limit_ = 0;
    bool failed_ = false;
    std::multimap<uint32_t, std::function<void()>> events_;
    std::vector<std::function<void()>> retrace_hooks_;
    std::vector<RunObserver*> observers_;
};

// The one run of this process.
RunControl& Run();

// Text that DOS prints: goes to stdout and to every console sink (a text screen
// that shows what is printed on it).
void AddConsoleSink(std::function<void(std::string_view)> sink);
void ConsoleWrite(std::string_view text);

}  // namespace host
