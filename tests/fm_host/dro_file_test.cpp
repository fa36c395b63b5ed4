// The DOSBox raw OPL capture: the version 2.0 header with its counts, writes at
// their milliseconds (no rounding that builds up, long waits split into the
// format's delays), the codemap, and nothing behind but the finished file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hw/model/fm/timer_schedule.h"
#include "output/dro_file.h"
#include "tests/support/files.h"
#include "tests/support/opl_capture.h"
#include "tests/support/temp_folder.h"

namespace output {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t RateHz = 49716;

uint32_t Le32(const std::string& b, size_t at) {
    return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

struct Write {
    uint64_t sample;
    uint16_t reg;
    uint8_t value;
};

// The file that `writes` and the end at `end_sample` make.
std::string Capture(const TempFolder& folder, const std::vector<Write>& writes, uint64_t end_sample) {
    DroFile dro;
    base::Status opened = dro.Open(folder / "out.dro", RateHz);
    EXPECT_TRUE(opened) << opened.problem();
    for (const Write& w : writes) dro.Record(w.sample, w.reg, w.value);
    EXPECT_FALSE(fs::exists(folder / "out.dro")) << "visible before it is complete";
    base::Status committed = dro.Commit(end_sample);
    EXPECT_TRUE(committed) << committed.problem();
    return ReadFile(folder / "out.dro");
}

TEST(DroFile, HeaderCountsTheCaptureAndEveryWriteKeepsItsMillisecond) {
    TempFolder folder;
    // Writes at once, 1 ms apart, a tick apart, 300 ms apart (a long delay and a
    // short one), 70 s apart (more than one long delay holds), and a second bank.
    const std::vector<Write> writes{{0, 0x01, 0x20},
                                    {0, 0xB0, 0x31},
                                    {50, 0xA0, 0x44},
                                    {2730, 0xB0, 0x11},
                                    {2730 + 300 * 49716 / 1000, 0x20, 0x01},
                                    {(70 + 1) * uint64_t(RateHz), 0x20, 0x02},
                                    {(70 + 1) * uint64_t(RateHz), 0x105, 0x01}};
    const uint64_t end = 72 * uint64_t(RateHz);
    const std::string file = Capture(folder, writes, end);

    ASSERT_GE(file.size(), DroFile::HeaderBytes + DroFile::CodemapLength);
    EXPECT_EQ(file.substr(0, 8), "DBRAWOPL");
    EXPECT_EQ(Le32(file, 8), 2u);  // version 2.0: the words 2, then 0
    EXPECT_EQ(Le32(file, 12), (file.size() - DroFile::HeaderBytes - DroFile::CodemapLength) / 2);
    EXPECT_EQ(Le32(file, 16), 72000u);  // the run's length, the wait after the last write included
    EXPECT_EQ(file[20], 2) << "a write to the second bank makes it an OPL3 capture";
    EXPECT_EQ(file[21], 0);
    EXPECT_EQ(file[22], 0);
    EXPECT_EQ(uint8_t(file[23]), DroFile::ShortDelayCode);
    EXPECT_EQ(uint8_t(file[24]), DroFile::LongDelayCode);
    EXPECT_EQ(uint8_t(file[25]), DroFile::CodemapLength);

    const std::vector<OplWriteAt> read = ReadDroCapture(file);
    ASSERT_EQ(read.size(), writes.size());
    for (size_t i = 0; i < writes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].time, (writes[i].sample * 1000 + RateHz / 2) / RateHz);
        EXPECT_EQ(read[i].reg, writes[i].reg);
        EXPECT_EQ(read[i].value, writes[i].value);
    }
    // The codes stand for the registers in the order they first came.
    EXPECT_EQ(file.substr(DroFile::HeaderBytes, 4), std::string("\x01\xB0\xA0\x20", 4));
}

// A write on every timer tick for an hour: each delay is rounded to whole
// milliseconds, but from the card's own time, so no error builds up (a tick
// falls on the sample at or after its time: up to one sample late).
TEST(DroFile, TicksOverAnHourStayOnTheirMilliseconds) {
    TempFolder folder;
    std::vector<Write> writes;
    for (uint64_t tick = 0; tick < 65536; ++tick)
        writes.push_back({hw::model::TickSample(tick, RateHz), 0xB0, uint8_t(tick)});
    const std::vector<OplWriteAt> read = ReadDroCapture(Capture(folder, writes, writes.back().sample));
    ASSERT_EQ(read.size(), writes.size());
    for (size_t tick = 0; tick < read.size(); tick += 997)
        EXPECT_NEAR(read[tick].time, double(tick) * TickMs, 0.5 + 1000.0 / RateHz) << "tick " << tick;
}

TEST(DroFile, MoreRegistersThanTheCodemapHoldsFailAndLeaveNothing) {
    TempFolder folder;
    DroFile dro;
    ASSERT_TRUE(dro.Open(folder / "out.dro", RateHz));
    for (int reg = 0; reg <= DroFile::CodemapLength; ++reg) dro.Record(0, uint16_t(reg), 0);
    base::Status committed = dro.Commit(0);
    EXPECT_FALSE(committed);
    EXPECT_NE(committed.problem().find("registers"), std::string::npos) << committed.problem();
    EXPECT_TRUE(ListFolder(folder.path()).empty());

    ASSERT_TRUE(dro.Open(folder / "out.dro", RateHz));
    dro.Record(0, 0xB0, 0x20);
    dro.Discard();
    EXPECT_TRUE(ListFolder(folder.path()).empty());
}

}  // namespace
}  // namespace output
