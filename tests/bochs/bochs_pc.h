// A PC in Bochs (Debian's bochs 2.7 with bochsbios, vgabios and bochs-x) that
// boots one of the build's images from its floppy drive, in a window on an X
// server of the run's own. Its clock follows the instructions it runs
// (`clock: sync=none` at a fixed rate), so the machine's time does not depend on
// the host's load; port E9h reaches the run's log. Each run has a time limit and
// is stopped by its PID.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "tests/qemu/child_process.h"
#include "tests/qemu/pictures.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

struct BochsSetup {
    std::string image;
    std::chrono::seconds time_limit{150};
};

class BochsPc {
public:
    explicit BochsPc(const BochsSetup& setup);
    // Started, with its window on the display.
    bool ready() const { return !window_.empty(); }
    ChildProcess& process() { return *process_; }

    // The VGA's picture as the window shows it (the header bar and the status
    // line left out), `width` pixels wide: 636 of the intro's 640, 716 of the text's 720.
    Picture Grab(int width);
    // xdotool's key names: "Escape", "space".
    void TypeKey(const std::string& key);

    // What reached port E9h (and whatever else Bochs printed) so far.
    std::string Output() const;
    bool WaitForOutput(const std::string& text, std::chrono::seconds limit);
    std::string log() const;

private:
    TempFolder folder_;
    VirtualDisplay display_;
    std::unique_ptr<ChildProcess> process_;
    std::string window_;
    int grabs_ = 0;
};
