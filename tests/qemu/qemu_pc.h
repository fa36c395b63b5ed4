// A PC in QEMU (qemu-system-i386, TCG) that boots one of the build's images:
// headless, with a QMP socket, a debug console at port E9h and, when asked, an
// AdLib whose sound goes to a WAV file, all in a folder of the run's own. Each
// run has a time limit and is stopped by its PID; a reset ends QEMU
// (-no-reboot), so a restart of the PC shows as QEMU's end.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/qemu/child_process.h"
#include "tests/qemu/pictures.h"
#include "tests/qemu/qmp_client.h"
#include "tests/support/temp_folder.h"

enum class BootDrive {
    Floppy,          // the first floppy drive, 1.44 MB
    PinnedHardDisk,  // an IDE disk whose BIOS geometry is 16 heads of 63 sectors a track
    UsbStick,        // a USB mass-storage device on an XHCI controller
};

struct QemuSetup {
    std::string image;
    BootDrive drive = BootDrive::Floppy;
    bool adlib = false;  // an AdLib at 388h, its sound in wav_path()
    std::chrono::seconds time_limit{150};
};

// The line the boot loader prints once the program has ended (hw/dos/boot/end_of_run.cpp).
inline constexpr char ClosingLine[] = "The PC may now be switched off, or a key restarts it.";

class QemuPc {
public:
    explicit QemuPc(const QemuSetup& setup);
    // Started, and its machine protocol answers.
    bool ready() const { return qmp_ && qmp_->connected(); }
    QmpClient& qmp() { return *qmp_; }
    ChildProcess& process() { return *process_; }

    bool Pause() { return qmp_->Succeeds("stop"); }
    bool Resume() { return qmp_->Succeeds("cont"); }
    // The screen as the VGA shows it now (QEMU draws it afresh for the dump).
    Picture Screendump();
    // A key pressed and released at the keyboard controller (QEMU's key names: "esc", "spc").
    bool SendKey(const std::string& qcode);
    // The 80x25 characters of colour text memory, a line each.
    std::vector<std::string> TextLines();
    // The text lines once one of them holds `text` (read with the machine
    // paused, every 50 ms), or as they stand after `limit`.
    std::vector<std::string> TextLinesOnceShowing(const std::string& text, std::chrono::seconds limit);
    // The BIOS's timer tick count at 0040:006Ch.
    uint32_t BiosTicks();

    // What the machine wrote to port E9h so far.
    std::string DebugConsole() const;
    bool WaitForDebugConsole(const std::string& text, std::chrono::seconds limit) const;
    std::string wav_path() const { return folder_ / "adlib.wav"; }
    std::string log() const;

private:
    TempFolder folder_;
    std::unique_ptr<ChildProcess> process_;
    std::unique_ptr<QmpClient> qmp_;
    int dumps_ = 0;
};
