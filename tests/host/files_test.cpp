// Output files appear whole or not at all; PNGs hold the picture given.
#include <gtest/gtest.h>

#include <spng.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/atomic_file.h"
#include "base/output_path.h"
#include "base/output_target.h"
#include "output/png_file.h"

namespace base {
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
    std::string path = folder_ + "/trace.txt";
    {
        std::ofstream(path) << "old";
        AtomicFile file;
        base::Status opened = file.Open(path);
        ASSERT_TRUE(opened) << opened.problem();
        ASSERT_TRUE(file.Write(std::string_view("new")));
        EXPECT_EQ(Entries().size(), 2u);  // the old file and the partial one
        // Dropped without Commit: the old file stays as it was, the partial one goes.
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"trace.txt"});
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "old");

    ASSERT_TRUE(WriteWholeFile(path, std::vector<uint8_t>{'n', 'e', 'w'}));
    std::ifstream again(path);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{"trace.txt"});
}

TEST_F(FilesTest, AtomicFileInAMissingFolderFailsWithTheReason) {
    base::Status written = WriteWholeFile(folder_ + "/missing/x.bin", std::vector<uint8_t>{1});
    EXPECT_FALSE(written);
    EXPECT_NE(written.problem().find("missing/x.bin"), std::string::npos) << written.problem();
    EXPECT_TRUE(Entries().empty());
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes `text` whole; the failure's line as the test's message, "" on success.
std::string Write(const std::string& path, const std::string& text) {
    base::Status written = WriteWholeFile(path, std::string_view(text));
    return written ? "" : written.problem();
}

// A link names the file to write: the link stays a link, its target gets the
// bytes; a dangling link creates its target.
TEST_F(FilesTest, AnOutputThatIsALinkWritesTheLinksTarget) {
    const std::string target = folder_ + "/target.txt", link = folder_ + "/link.txt";
    std::ofstream(target) << "old";
    ASSERT_EQ(symlink("target.txt", link.c_str()), 0);
    ASSERT_EQ(Write(link, "new"), "");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Read(target), "new");

    const std::string dangling = folder_ + "/dangling", later = folder_ + "/later.txt";
    ASSERT_EQ(symlink(later.c_str(), dangling.c_str()), 0);
    ASSERT_EQ(Write(dangling, "made"), "");
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(Read(later), "made");
    std::vector<std::string> names = Entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dangling", "later.txt", "link.txt", "target.txt"}));
}

// A replaced file keeps its mode (and for root its owner); a new one gets 0666
// less the umask, as any created file does.
TEST_F(FilesTest, AReplacedFileKeepsItsModeAndOwner) {
    const std::string kept = folder_ + "/private.txt", fresh = folder_ + "/fresh.txt";
    std::ofstream(kept) << "old";
    ASSERT_EQ(chmod(kept.c_str(), 0600), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(kept.c_str(), 1234, 5678), 0);
    }
    const mode_t mask = umask(022);
    ASSERT_EQ(Write(kept, "new"), "");
    ASSERT_EQ(Write(fresh, "new"), "");
    umask(mask);
    struct stat st {};
    ASSERT_EQ(stat(kept.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 5678u);
    }
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// Only plain files and new names can be replaced whole: anything else is refused
// before a byte is written, and nothing is left in the folder.
TEST_F(FilesTest, WhatIsNotAPlainFileIsRefused) {
    const std::string fifo = folder_ + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string link_to_device = folder_ + "/null";
    ASSERT_EQ(symlink("/dev/null", link_to_device.c_str()), 0);
    const std::string loop = folder_ + "/loop";
    ASSERT_EQ(symlink("loop", loop.c_str()), 0);
    const std::string long_name = folder_ + "/" + std::string(NAME_MAX - 4, 'n');  // fits; its temporary does not
    struct Case {
        std::string path;
        const char* says;
    } const cases[] = {
        {fifo, "not a plain file"},
        {"/dev/null", "not a plain file"},
        {link_to_device, "not a plain file"},
        {"/dev/stdout", "outputs are written whole"},  // a FIFO, or the file stdout was sent to
        {"-", "standard output"},
        {folder_, "folder"},
        {loop, "many levels"},
        {long_name, "too long"},
        {folder_ + "/no/x", "does not exist"},
    };
    for (const Case& c : cases) {
        base::Status checked = CheckOutputPath(c.path);
        const std::string& error = checked.problem();
        EXPECT_FALSE(checked) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        AtomicFile file;
        EXPECT_FALSE(file.Open(c.path)) << c.path;
    }
    std::vector<std::string> names = Entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"fifo", "loop", "null"}));
}

// Outputs are the same file when they reach the same file: by a link, a hard
// link, or another spelling of a new name.
TEST_F(FilesTest, OutputsNamingOneFileHaveOneIdentity) {
    const std::string file = folder_ + "/file.txt";
    std::ofstream(file) << "x";
    ASSERT_EQ(symlink("file.txt", (folder_ + "/soft").c_str()), 0);
    ASSERT_EQ(link(file.c_str(), (folder_ + "/hard").c_str()), 0);
    ASSERT_EQ(symlink("new.txt", (folder_ + "/to_new").c_str()), 0);
    auto identity = [](const std::string& path) {
        base::Result<OutputIdentity> id = IdentifyOutput(path);
        EXPECT_TRUE(id) << id.problem();
        return id ? *id : OutputIdentity{};
    };
    EXPECT_EQ(identity(file), identity(folder_ + "/soft"));
    EXPECT_EQ(identity(file), identity(folder_ + "/hard"));
    EXPECT_EQ(identity(folder_ + "/new.txt"), identity(folder_ + "/./new.txt"));
    EXPECT_EQ(identity(folder_ + "/new.txt"), identity(folder_ + "/to_new"));
    EXPECT_NE(identity(folder_ + "/new.txt"), identity(folder_ + "/other.txt"));
    EXPECT_NE(identity(file), identity(folder_ + "/file.txt2"));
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
        std::string path = folder_ + "/p.png";
        base::Status written = output::WritePng(path, c.width, c.height, rgb);
        ASSERT_TRUE(written) << written.problem();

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

        EXPECT_FALSE(output::WritePng(path, c.width, c.height + 1, rgb));  // size does not match
    }
}

}  // namespace
}  // namespace base
