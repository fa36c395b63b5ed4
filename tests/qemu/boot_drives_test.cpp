// The same image booted as a floppy, as a hard disk whose BIOS geometry is
// pinned to 16 heads of 63 sectors a track (where a reader that assumes 18
// sectors a track would load the wrong sectors from sector 19 on: the loader and
// the intro are 26 sectors), and as a USB stick. The loader reports on port E9h
// how the boot sector read the disk; the intro then runs: a screendump of its
// opening or fly-in is a host frame.
#include <gtest/gtest.h>

#include <thread>

#include "tests/qemu/host_frames.h"
#include "tests/qemu/qemu_pc.h"

namespace {

constexpr int FramesLooked = 600;
constexpr int Attempts = 60;

struct BootCase {
    const char* name;
    const char* image;
    BootDrive drive;
    const char* report;  // the loader's line, up to the count of sectors
};

const BootCase BootCases[] = {
    {"Floppy", SPHERE_IMG, BootDrive::Floppy, "boot drive 00h, 18 sectors a track, 2 heads, "},
    {"PinnedHardDisk", SPHERE_IMG, BootDrive::PinnedHardDisk, "boot drive 80h, extended reads, "},
    {"UsbStick", SPHERE_IMG, BootDrive::UsbStick, "boot drive 80h, extended reads, "},
    // A test boot sector that never uses the extended reads: the hard disk read
    // in the geometry the BIOS reports.
    {"PinnedHardDiskByGeometry", SPHERE_GEOMETRY_IMG, BootDrive::PinnedHardDisk,
     "boot drive 80h, 63 sectors a track, 16 heads, "},
};

void PrintTo(const BootCase& boot, std::ostream* out) { *out << boot.name; }

class QemuBoot : public testing::TestWithParam<BootCase> {};

TEST_P(QemuBoot, LoadsTheIntroWhole) {
    static const FrameIndex opening = IntroFrames(SPHEREINTRO_BIN, 1, FramesLooked, std::nullopt);
    const BootCase& boot = GetParam();
    QemuSetup setup{boot.image, boot.drive};
    setup.time_limit = std::chrono::seconds(60);
    QemuPc pc(setup);
    ASSERT_TRUE(pc.ready()) << pc.log();
    ASSERT_TRUE(pc.WaitForDebugConsole(" sectors loaded\r\n", std::chrono::seconds(30))) << pc.DebugConsole();
    EXPECT_EQ(pc.DebugConsole().rfind(boot.report, 0), 0u) << pc.DebugConsole();
    int frame = 0;
    for (int attempt = 0; attempt < Attempts && frame <= 1; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pc.Pause();
        Picture screen = pc.Screendump();
        pc.Resume();
        const std::vector<int>& frames = opening.FramesShowing(screen);
        if (!frames.empty()) frame = frames.front();
    }
    EXPECT_GT(frame, 1) << "no screendump after the black pause is a host frame";
}

INSTANTIATE_TEST_SUITE_P(Drives, QemuBoot, testing::ValuesIn(BootCases),
                         [](const testing::TestParamInfo<BootCase>& info) { return info.param.name; });

}  // namespace
