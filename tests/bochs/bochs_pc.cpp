#include "tests/bochs/bochs_pc.h"

#include <fstream>
#include <thread>

#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

constexpr char InMemory[] = "/dev/shm";
// Eight million instructions a second of the machine's time: the intro meets
// every retrace from three million on (at two million it misses half of them),
// and the machine runs about twice as fast as real time here.
constexpr char Instructions[] = "8000000";
// Bochs's window: a header bar of 36 rows above the VGA's picture, which is drawn
// 4 pixels in from the window's left edge, so its last 4 columns lie outside
// the window (tests/qemu/README.md).
constexpr int PictureLeft = 4;
constexpr int PictureTop = 36;
constexpr int PictureHeight = 400;

std::string Config(const BochsSetup& setup, const TempFolder& folder) {
    return "megs: 16\n"
           "romimage: file=/usr/share/bochs/BIOS-bochs-latest\n"
           "vgaromimage: file=/usr/share/vgabios/vgabios.bin\n"
           "floppya: 1_44=" + setup.image + ", status=inserted, write_protected=1\n"
           "boot: floppy\n"
           "display_library: x\n"
           "port_e9_hack: enabled=1\n"
           "clock: sync=none, time0=946728000\n"
           "cpu: ips=" + Instructions + "\n"
           // Ten pictures a second of the machine's time: the window spends little
           // of its time half drawn, where a screenshot would catch two frames.
           "vga: extension=none, update_freq=10, realtime=0\n"
           "mouse: enabled=0\n"
           "speaker: enabled=0\n"
           "sound: driver=dummy\n"
           "log: " + folder / "bochs.log" + "\n"
           "panic: action=fatal\n"
           "error: action=report\n"
           "info: action=report\n";
}

std::string FindWindow(const std::string& display) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < give_up) {
        RunResult found = RunProgram("/usr/bin/xdotool", {"search", "--onlyvisible", "--name", "Bochs"}, {"DISPLAY=" + display});
        if (found.exit_code == 0 && !found.out.empty()) return found.out.substr(0, found.out.find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}

}  // namespace

BochsPc::BochsPc(const BochsSetup& setup) : folder_(InMemory) {
    if (display_.name().empty()) return;
    std::ofstream(folder_ / "bochsrc") << Config(setup, folder_);
    // The Debian build starts in its debugger: "c" lets the machine run.
    std::ofstream(folder_ / "commands") << "c\n";
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/bochs", "-q", "-f", folder_ / "bochsrc", "-rc", folder_ / "commands"},
        std::vector<std::string>{"DISPLAY=" + display_.name(), "HOME=" + folder_.path()}, folder_ / "output",
        setup.time_limit);
    if (process_->started()) window_ = FindWindow(display_.name());
}

Picture BochsPc::Grab(int width) {
    std::string path = folder_ / ("grab" + std::to_string(grabs_++) + ".png");
    RunProgram("/usr/bin/ffmpeg", {"-loglevel", "error", "-f", "x11grab", "-draw_mouse", "0", "-video_size",
                                   std::to_string(PictureLeft + width) + "x" + std::to_string(PictureTop + PictureHeight),
                                   "-i", display_.name() + "+0,0", "-frames:v", "1", "-y", path});
    Picture picture = Crop(FromWindowPng(ReadFile(path)), PictureLeft, PictureTop, width, PictureHeight);
    std::remove(path.c_str());
    return picture;
}

void BochsPc::TypeKey(const std::string& key) {
    RunProgram("/usr/bin/xdotool", {"windowfocus", "--sync", window_}, {"DISPLAY=" + display_.name()});
    RunProgram("/usr/bin/xdotool", {"key", "--window", window_, key}, {"DISPLAY=" + display_.name()});
}

std::string BochsPc::Output() const { return ReadFile(folder_ / "output"); }

bool BochsPc::WaitForOutput(const std::string& text, std::chrono::seconds limit) {
    auto give_up = std::chrono::steady_clock::now() + limit;
    while (Output().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > give_up || !process_->Running()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string BochsPc::log() const { return ReadFile(folder_ / "bochs.log") + ReadFile(folder_ / "output"); }
