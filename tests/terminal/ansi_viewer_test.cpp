// The card's ANSI art files as an art viewer draws them: ansilove's picture of each
// screen-N.ans is pixel for pixel its picture of the text memory that shows screen N
// (taken with --dump, given to it as a BinaryText .bin file: character, attribute),
// both 80 columns in its 9-pixel IBM VGA font.
#include <gtest/gtest.h>
#include <spng.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr const char* Ansilove = "/usr/bin/ansilove";
constexpr size_t TextMemoryBytes = 4000;

struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

Picture ReadPng(const std::string& path) {
    std::string png = ReadFile(path);
    Picture picture;
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    spng_ihdr ihdr{};
    if (spng_get_ihdr(ctx, &ihdr) == 0) {
        picture.width = ihdr.width;
        picture.height = ihdr.height;
        picture.rgb.resize(size_t(ihdr.width) * ihdr.height * 3);
        if (spng_decode_image(ctx, picture.rgb.data(), picture.rgb.size(), SPNG_FMT_RGB8, 0) != 0) picture = {};
    }
    spng_ctx_free(ctx);
    return picture;
}

Picture Draw(const std::string& input, const std::string& png) {
    RunResult drawn = RunProgram(Ansilove, {"-q", "-b", "9", "-c", "80", input, "-o", png});
    EXPECT_EQ(drawn.exit_code, 0) << drawn.err;
    return ReadPng(png);
}

TEST(AnsiViewer, AnsiloveDrawsEachScreenAsItDrawsTheTextMemory) {
    if (::access(Ansilove, X_OK) != 0) GTEST_SKIP() << "ansilove is not installed";
    TempFolder folder;
    RunResult exported = RunProgram(TITLECARD_BIN, {"--ansi-cycle", folder / "art"});
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    std::vector<std::string> dumps{"--headless", "--frames", "21"};
    for (int screen = 0; screen < 6; ++screen) {
        dumps.push_back("--dump");  // screen N is up from display frame 4N + 1
        dumps.push_back(std::to_string(4 * screen + 1) + ":" + (folder / ("dump-" + std::to_string(screen))));
    }
    RunResult run = RunProgram(TITLECARD_BIN, dumps);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (int screen = 0; screen < 6; ++screen) {
        std::string name = std::to_string(screen);
        std::string memory = ReadFile(folder / ("dump-" + name)).substr(0, TextMemoryBytes);
        base::Status written = base::WriteWholeFile(folder / ("memory-" + name + ".bin"), std::string_view(memory));
        ASSERT_TRUE(written) << written.problem();
        Picture art = Draw(folder / ("art/screen-" + name + ".ans"), folder / ("art-" + name + ".png"));
        Picture text = Draw(folder / ("memory-" + name + ".bin"), folder / ("memory-" + name + ".png"));
        ASSERT_EQ(art.width, 720u) << name;
        ASSERT_EQ(text.width, 720u) << name;
        ASSERT_EQ(text.height, 400u) << name;
        // The art ends after its last row that shows something (the card's rows 0 to 6);
        // the viewer draws no more rows than that.
        ASSERT_GE(art.height, 7u * 16) << name;
        ASSERT_LE(art.height, text.height) << name;
        size_t differing = 0, lit_below = 0;
        for (size_t i = 0; i < text.rgb.size(); ++i) {
            if (i < art.rgb.size())
                differing += art.rgb[i] != text.rgb[i];
            else
                lit_below += text.rgb[i] != 0;
        }
        EXPECT_EQ(differing, 0u) << name;
        EXPECT_EQ(lit_below, 0u) << name;
    }
}

}  // namespace
