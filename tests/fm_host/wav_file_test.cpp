// WAV files: the RIFF header with its sizes, the samples little-endian, and
// nothing in the target folder but the finished file (or nothing at all).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "output/wav_file.h"

namespace output {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "wav_file_test.XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
        return names;
    }
    fs::path path;
};

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

TEST(WavFile, HeaderSizesAndSamplesAreRight) {
    for (size_t count : {size_t(0), size_t(1), size_t(5000)}) {
        TempDir dir;
        const fs::path target = dir.path / "out.wav";
        WavFile wav;
        base::Status opened = wav.Open(target.string(), 49716);
        ASSERT_TRUE(opened) << opened.problem();
        std::vector<int16_t> samples(count);
        for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(i * 37 - 30000);
        // In two pieces, as the card hands them over.
        wav.Append(samples.data(), count / 3);
        wav.Append(samples.data() + count / 3, count - count / 3);
        EXPECT_FALSE(fs::exists(target)) << "visible before it is complete";
        base::Status committed = wav.Commit();
        ASSERT_TRUE(committed) << committed.problem();

        std::vector<uint8_t> b = ReadAll(target);
        ASSERT_EQ(b.size(), 44 + 2 * count);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(Le32(b, 4), 36 + 2 * count);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le32(b, 16), 16u);     // fmt chunk size
        EXPECT_EQ(Le16(b, 20), 1u);      // PCM
        EXPECT_EQ(Le16(b, 22), 1u);      // mono
        EXPECT_EQ(Le32(b, 24), 49716u);  // sample rate
        EXPECT_EQ(Le32(b, 28), 99432u);  // bytes a second
        EXPECT_EQ(Le16(b, 32), 2u);      // bytes a sample frame
        EXPECT_EQ(Le16(b, 34), 16u);     // bits a sample
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        EXPECT_EQ(Le32(b, 40), 2 * count);
        for (size_t i = 0; i < count; ++i) ASSERT_EQ(int16_t(Le16(b, 44 + 2 * i)), samples[i]) << i;
        EXPECT_EQ(dir.Files(), std::vector<std::string>{"out.wav"});
    }
}

TEST(WavFile, AnAbandonedFileLeavesNothing) {
    TempDir dir;
    {
        WavFile wav;
        ASSERT_TRUE(wav.Open((dir.path / "out.wav").string(), 49716));
        int16_t s[100] = {};
        wav.Append(s, 100);
        // Never committed: the run failed or was cut short.
    }
    EXPECT_TRUE(dir.Files().empty());
}

TEST(WavFile, AnUnwritablePlaceIsAOneLineError) {
    TempDir dir;
    for (const fs::path& target : {dir.path / "missing" / "out.wav", dir.path / "missing" / "deeper.wav"}) {
        WavFile wav;
        base::Status opened = wav.Open(target.string(), 49716);
        EXPECT_FALSE(opened);
        const std::string& error = opened.problem();
        EXPECT_NE(error.find(target.string()), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(dir.Files().empty());
}

}  // namespace
}  // namespace output
