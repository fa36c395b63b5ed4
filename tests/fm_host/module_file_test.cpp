// Song module files as the programs load them: what the player can play is
// taken whole, anything else is a one-line reason naming the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/module_file.h"
#include "hw/fm/module_layout.h"
#include "tests/fm_host/test_module.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "module_file_test.XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        fs::path file = path / name;
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return file.string();
    }
    fs::path path;
};

TEST(ModuleFile, APlayableModuleIsReadWhole) {
    TempDir dir;
    const std::vector<uint8_t> song = hw::model::MakeTestModule();
    base::Result<std::vector<uint8_t>> read = LoadModuleFile(dir.Write("song.hsc", song));
    ASSERT_TRUE(read) << read.problem();
    EXPECT_EQ(*read, song);
}

TEST(ModuleFile, WhatThePlayerCannotPlayIsRefusedWithItsReason) {
    TempDir dir;
    std::vector<uint8_t> all_jumps = hw::model::MakeTestModule();
    for (int p = 0; p < fm::PositionCount; ++p)
        all_jumps[fm::OrderListOffset + p] = 0x80 + static_cast<uint8_t>(p % 49);
    std::vector<uint8_t> looping = hw::model::MakeTestModule();
    looping[fm::OrderListOffset] = 0x81;  // 0 -> 1 -> 0 -> ...
    looping[fm::OrderListOffset + 1] = 0x80;
    std::vector<uint8_t> header_alone = hw::model::MakeTestModule();
    header_alone.resize(fm::PatternsOffset);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty.hsc", {}, "too short"},
        {"short.hsc", std::vector<uint8_t>(1586), "too short"},
        {"huge.hsc", std::vector<uint8_t>(65537), "larger than 65536"},
        {"jumps.hsc", all_jumps, "no playable position"},
        {"loop.hsc", looping, "no playable position"},
        {"header.hsc", header_alone, "no pattern data"},
    };
    for (const Case& c : cases) {
        base::Result<std::vector<uint8_t>> read = LoadModuleFile(dir.Write(c.name, c.bytes));
        const std::string problem = read.problem();
        EXPECT_FALSE(read) << c.name;
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.name << ": " << problem;
        EXPECT_NE(problem.find(c.name), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    }
    base::Result<std::vector<uint8_t>> missing = LoadModuleFile((dir.path / "missing.hsc").string());
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.problem().find("missing.hsc"), std::string::npos);
}

// The patterns counted are those the player reaches from position 0, following
// jumps; a pattern the file holds only in part counts as missing.
TEST(ModuleFile, PatternsThePlayerReachesAndTheFileLacksAreCounted) {
    auto module = [](std::vector<uint8_t> order, size_t patterns_held, size_t extra_bytes = 0) {
        std::vector<uint8_t> bytes = hw::model::MakeTestModule();
        for (size_t p = 0; p < fm::PositionCount; ++p)
            bytes[fm::OrderListOffset + p] = p < order.size() ? order[p] : fm::OrderRestart;
        bytes.resize(fm::PatternsOffset + patterns_held * fm::PatternBytes + extra_bytes);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int played, missing;
    };
    const Case cases[] = {
        {"whole", hw::model::MakeTestModule(), 1, 0},
        {"cut inside its pattern", module({0x00}, 0, 100), 1, 1},
        {"three played, one held", module({0x00, 0x01, 0x02}, 1), 3, 2},
        {"a jump passes over pattern 5", module({0x00, 0x83, 0x05, 0x01}, 1), 2, 1},
        {"the same pattern twice", module({0x01, 0x01}, 2), 1, 0},
    };
    for (const Case& c : cases) {
        PatternCount count = CountPatterns(c.bytes);
        EXPECT_EQ(count.played, c.played) << c.what;
        EXPECT_EQ(count.missing, c.missing) << c.what;
    }
}

}  // namespace
}  // namespace app
