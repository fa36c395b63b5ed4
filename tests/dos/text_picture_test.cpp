// DOSBox's window showing the real TITLE.COM (machine=vgaonly, which draws 9-dot
// text at 720x400; output=surface without a scaler) shows, pixel for pixel, the
// picture of the host's --shot of the same step of the sweep.
#include <gtest/gtest.h>
#include <spng.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/dos/dosbox.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace {

constexpr int Width = 720;
constexpr int Height = 400;
constexpr int Steps = 6;  // the six stored screens; a step lasts four display frames

std::vector<uint8_t> DecodeRgb(const std::string& png, int& width, int& height) {
    std::vector<uint8_t> rgb;
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    spng_ihdr ihdr{};
    size_t size = 0;
    if (spng_get_ihdr(ctx, &ihdr) == 0 && spng_decoded_image_size(ctx, SPNG_FMT_RGB8, &size) == 0) {
        rgb.resize(size);
        if (spng_decode_image(ctx, rgb.data(), size, SPNG_FMT_RGB8, 0) != 0) rgb.clear();
    }
    spng_ctx_free(ctx);
    width = int(ihdr.width);
    height = int(ihdr.height);
    return rgb;
}

// Each pixel as the number of the text colour it shows: the nearest of the 16.
// DOSBox draws its window at 16 bits a pixel here (red and blue in 5 bits), the
// host writes 8 bits a channel, so the two encode the same DAC colour a few
// steps apart.
std::vector<uint8_t> TextColours(const std::vector<uint8_t>& rgb) {
    static const std::array<std::array<int, 3>, 16> palette{{{0, 0, 0},
                                                             {0, 0, 170},
                                                             {0, 170, 0},
                                                             {0, 170, 170},
                                                             {170, 0, 0},
                                                             {170, 0, 170},
                                                             {170, 85, 0},
                                                             {170, 170, 170},
                                                             {85, 85, 85},
                                                             {85, 85, 255},
                                                             {85, 255, 85},
                                                             {85, 255, 255},
                                                             {255, 85, 85},
                                                             {255, 85, 255},
                                                             {255, 255, 85},
                                                             {255, 255, 255}}};
    std::vector<uint8_t> colours(rgb.size() / 3);
    for (size_t i = 0; i < colours.size(); ++i) {
        int best = 0, best_distance = 1 << 30;
        for (int c = 0; c < 16; ++c) {
            int distance = 0;
            for (int k = 0; k < 3; ++k) distance += std::abs(rgb[3 * i + k] - palette[c][k]);
            if (distance < best_distance) best = c, best_distance = distance;
        }
        colours[i] = uint8_t(best);
    }
    return colours;
}

// The window's pixels, taken from the X server by ffmpeg without the pointer.
std::string GrabWindow(const std::string& display, const std::string& window, const std::string& path) {
    RunResult where = RunProgram("/usr/bin/xdotool", {"getwindowgeometry", "--shell", window}, {"DISPLAY=" + display});
    auto value = [&](const std::string& key) {
        size_t at = where.out.find(key + "=");
        return at == std::string::npos
                   ? std::string("0")
                   : where.out.substr(at + key.size() + 1, where.out.find('\n', at) - at - key.size() - 1);
    };
    RunProgram("/usr/bin/ffmpeg", {"-loglevel", "error", "-f", "x11grab", "-draw_mouse", "0", "-video_size",
                                   value("WIDTH") + "x" + value("HEIGHT"), "-i",
                                   display + "+" + value("X") + "," + value("Y"), "-frames:v", "1", "-y", path});
    return ReadFile(path);
}

TEST(DosBoxTextPicture, TitleCardWindowEqualsTheHostsShot) {
    TempFolder host;
    std::string args = "--headless --no-sound --frames 24";
    for (int step = 0; step < Steps; ++step)
        args += " --shot " + std::to_string(4 * step + 1) + ":" + host / ("step" + std::to_string(step) + ".png");
    RunResult host_run = RunProgram(TITLECARD_BIN, SplitArguments(args));
    ASSERT_EQ(host_run.exit_code, 0) << host_run.err;
    std::vector<std::vector<uint8_t>> host_steps;
    for (int step = 0; step < Steps; ++step) {
        int width = 0, height = 0;
        host_steps.push_back(
            TextColours(DecodeRgb(ReadFile(host / ("step" + std::to_string(step) + ".png")), width, height)));
        ASSERT_EQ(width, Width);
    }

    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no X server";
    TempFolder folder;
    CopyInto(folder.path(), TITLE_COM, "TITLE.COM");
    DosBoxSetup setup;
    setup.cycles = "fixed 20000";
    setup.commands = StartedThen("TITLE.COM >> OUT.TXT");
    std::vector<std::string> grabs;
    DosBoxResult run = RunDosBoxInWindow(folder.path(), setup, display.name(), [&](const std::string& window) {
        ASSERT_FALSE(window.empty()) << "no DOSBox window";
        ASSERT_TRUE(WaitForFile(folder / StartedMark, std::chrono::seconds(30)));
        std::this_thread::sleep_for(std::chrono::seconds(3));
        // A grab can fall on a step's change; a few a little apart.
        for (int i = 0; i < 3; ++i) {
            grabs.push_back(GrabWindow(display.name(), window, folder / ("grab" + std::to_string(i) + ".png")));
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        TypeKeys(display.name(), window, "space");
    });
    ASSERT_TRUE(run.ended) << run.log;
    int matched = 0;
    for (const std::string& grab : grabs) {
        int width = 0, height = 0;
        std::vector<uint8_t> shown = TextColours(DecodeRgb(grab, width, height));
        ASSERT_EQ(width, Width);
        ASSERT_EQ(height, Height);
        for (const std::vector<uint8_t>& step : host_steps) matched += shown == step;
    }
    EXPECT_GE(matched, 2) << "of 3 grabs of DOSBox's window, " << matched << " show a step of the host's card";
}

}  // namespace
