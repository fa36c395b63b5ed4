// Output files appear whole or not at all; PNGs hold the picture given.
#include <gtest/gtest.h>

#include <spng.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "hw/host/files/atomic_file.h"
#include "hw/host/present/png_file.h"

namespace host {
namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string base = std::filesystem::temp_directory_path().string() + "/files_test_XXXXXX";
        folder_ = mkdtemp(base.data());
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::vector<std::string> Entries() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        return names;
    }
    std::string folder_;
};

TEST_F(FilesTest, AtomicFileAppearsOnlyWhenCommitted) {
    std::string path = folder_ + "/trace.txt", error;
    {
        std::ofstream(path) << "old";
        AtomicFile file;
        ASSERT_TRUE(file.Open(path, &error)) << error;
        ASSERT_TRUE(file.Write(std::string_view("new"), &error));
        EXPECT_EQ(Entries().size(), 2u);  // the old file and the partial one
        // Dropped without Commit: the old file stays as it was, the partial one goes.
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"trace.txt"});
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "old");

    ASSERT_TRUE(WriteFileAtomically(path, std::vector<uint8_t>{'n', 'e', 'w'}, &error));
    std::ifstream again(path);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{"trace.txt"});
}

TEST_F(FilesTest, AtomicFileInAMissingFolderFailsWithTheReason) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(folder_ + "/missing/x.bin", std::vector<uint8_t>{1}, &error));
    EXPECT_NE(error.find("missing/x.bin"), std::string::npos) << error;
    EXPECT_TRUE(Entries().empty());
}

// A picture of at most 16 colours is stored as 4-bit palette indices (an odd width
// pads its rows' last byte), one of more colours as RGB; either decodes to the
// very pixels given.
TEST_F(FilesTest, PngHoldsThePictureGiven) {
    struct Case {
        int width, height, colours;
        uint8_t colour_type;
    };
    for (const Case& c : {Case{5, 3, 2, SPNG_COLOR_TYPE_INDEXED}, Case{7, 4, 16, SPNG_COLOR_TYPE_INDEXED},
                          Case{6, 3, 17, SPNG_COLOR_TYPE_TRUECOLOR}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " + std::to_string(c.colours) +
                     " colours");
        std::vector<uint8_t> rgb(size_t(c.width * c.height * 3));
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t((i / 3 % size_t(c.colours)) * 15 + i % 3);
        std::string path = folder_ + "/p.png", error;
        ASSERT_TRUE(WritePng(path, c.width, c.height, rgb, &error)) << error;

        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), {});
        spng_ctx* ctx = spng_ctx_new(0);
        spng_set_png_buffer(ctx, png.data(), png.size());
        spng_ihdr ihdr{};
        ASSERT_EQ(spng_get_ihdr(ctx, &ihdr), 0);
        EXPECT_EQ(ihdr.width, uint32_t(c.width));
        EXPECT_EQ(ihdr.height, uint32_t(c.height));
        EXPECT_EQ(ihdr.color_type, c.colour_type);
        std::vector<uint8_t> decoded(rgb.size());
        ASSERT_EQ(spng_decode_image(ctx, decoded.data(), decoded.size(), SPNG_FMT_RGB8, 0), 0);
        spng_ctx_free(ctx);
        EXPECT_EQ(decoded, rgb);

        EXPECT_FALSE(WritePng(path, c.width, c.height + 1, rgb, &error));  // size does not match
    }
}

}  // namespace
}  // namespace host
