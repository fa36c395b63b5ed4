#include "tests/qemu/qemu_pc.h"

#include <algorithm>
#include <thread>

#include "tests/support/files.h"

namespace {

constexpr char InMemory[] = "/dev/shm";
constexpr char Qemu[] = "/usr/bin/qemu-system-i386";
constexpr uint32_t TextMemory = 0xB8000;
constexpr uint32_t TickCount = 0x46C;
constexpr int TextColumns = 80;
constexpr int TextRows = 25;
// 64 ns of virtual time an instruction: a 15.6 MIPS machine, ten times what the
// intro needs for a frame, and about twice as fast as real time here.
constexpr char InstructionClock[] = "shift=6,sleep=off";

std::vector<std::string> DriveArguments(const QemuSetup& setup) {
    // snapshot: the build's image is read, never written or locked.
    std::string file = "file=" + setup.image + ",format=raw,snapshot=on";
    switch (setup.drive) {
        case BootDrive::Floppy:
            return {"-drive", "if=floppy," + file, "-boot", "a"};
        case BootDrive::PinnedHardDisk:
            return {"-drive", "if=none,id=stick," + file, "-device",
                    "ide-hd,drive=stick,cyls=2,heads=16,secs=63,bootindex=0"};
        case BootDrive::UsbStick:
            return {"-drive",  "if=none,id=stick," + file,           "-device", "qemu-xhci",
                    "-device", "usb-storage,drive=stick,bootindex=0"};
    }
    return {};
}

std::vector<std::string> Arguments(const QemuSetup& setup, const TempFolder& folder) {
    std::vector<std::string> args{Qemu,
                                  "-machine", "pc", "-m", "16", "-display", "none", "-no-reboot", "-net", "none",
                                  "-monitor", "none", "-serial", "none", "-parallel", "none",
                                  // The VGA times its retrace from the dot clock, as a real one does.
                                  "-vga", "std,retrace=precise",
                                  // The BIOS's tick count starts from a fixed time of day, far from midnight.
                                  "-rtc", "base=2000-01-01T12:00:00,clock=vm",
                                  "-qmp", "unix:" + folder / "qmp.sock" + ",server=on,wait=off",
                                  "-chardev", "file,id=debug,path=" + folder / "e9.txt",
                                  "-device", "isa-debugcon,iobase=0xe9,chardev=debug"};
    // The virtual clock counts instructions, so the machine's time (its retraces,
    // its timer ticks, its AdLib's recording) follows the guest's work, not the
    // host's load.
    args.insert(args.end(), {"-icount", InstructionClock});
    if (setup.adlib)
        args.insert(args.end(),
                    {"-audiodev", "wav,id=sound,path=" + folder / "adlib.wav", "-device", "adlib,audiodev=sound"});
    std::vector<std::string> drive = DriveArguments(setup);
    args.insert(args.end(), drive.begin(), drive.end());
    return args;
}

}  // namespace

QemuPc::QemuPc(const QemuSetup& setup) : folder_(InMemory) {
    process_ = std::make_unique<ChildProcess>(Arguments(setup, folder_), std::vector<std::string>{},
                                              folder_ / "qemu.log", setup.time_limit);
    qmp_ = std::make_unique<QmpClient>(folder_ / "qmp.sock", std::chrono::seconds(20));
}

Picture QemuPc::Screendump() {
    std::string path = folder_ / ("screen" + std::to_string(dumps_++) + ".ppm");
    if (!qmp_->Succeeds("screendump", "{\"filename\": \"" + path + "\"}")) return {};
    Picture picture = FromQemuPpm(ReadFile(path));
    std::remove(path.c_str());
    return picture;
}

bool QemuPc::SendKey(const std::string& qcode) {
    return qmp_->Succeeds("send-key", "{\"keys\": [{\"type\": \"qcode\", \"data\": \"" + qcode + "\"}]}");
}

std::vector<std::string> QemuPc::TextLines() {
    std::vector<uint8_t> cells = qmp_->ReadMemory(TextMemory, TextColumns * TextRows * 2);
    std::vector<std::string> lines;
    for (size_t row = 0; cells.size() == size_t(TextColumns * TextRows * 2) && row < TextRows; ++row) {
        std::string line;
        for (size_t column = 0; column < TextColumns; ++column) line += char(cells[(row * TextColumns + column) * 2]);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> QemuPc::TextLinesOnceShowing(const std::string& text, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        Pause();
        std::vector<std::string> lines = TextLines();
        Resume();
        const bool shown =
            std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
        if (shown || std::chrono::steady_clock::now() >= until) return lines;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

uint32_t QemuPc::BiosTicks() {
    std::vector<uint8_t> bytes = qmp_->ReadMemory(TickCount, 4);
    return bytes.size() == 4 ? uint32_t(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24) : 0;
}

std::string QemuPc::DebugConsole() const { return ReadFile(folder_ / "e9.txt"); }

bool QemuPc::WaitForDebugConsole(const std::string& text, std::chrono::seconds limit) const {
    auto give_up = std::chrono::steady_clock::now() + limit;
    while (DebugConsole().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > give_up || !process_->Running()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string QemuPc::log() const { return ReadFile(folder_ / "qemu.log"); }
