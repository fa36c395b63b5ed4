// screen_check: whether an X screen shows a program's picture. It takes the
// whole screen of DISPLAY, writes it as a PNG, and passes when the picture's
// most common colour covers at least a given share of the screen and at least
// three of the picture's colours are on it: a window scaled by whole pixels
// shows the picture's own colours, and an empty screen or a window that failed
// to draw shows none of them. Exit 0: it does; 1: it does not; 2: no screen.
#include <spng.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "base/command_line.h"
#include "base/messages.h"
#include "output/png_file.h"

// Last: Xlib's macros (Success, None, ...) would rename CLI11's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Colour = uint32_t;  // 0xRRGGBB

std::map<Colour, size_t> CountColours(const std::vector<uint8_t>& rgb) {
    std::map<Colour, size_t> counts;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        ++counts[Colour(rgb[i]) << 16 | Colour(rgb[i + 1]) << 8 | rgb[i + 2]];
    return counts;
}

bool ReadPngRgb(const std::string& path, std::vector<uint8_t>* rgb) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    spng_ctx* ctx = spng_ctx_new(0);
    size_t size = 0;
    bool read = ctx && spng_set_png_buffer(ctx, file.data(), file.size()) == 0 &&
                spng_decoded_image_size(ctx, SPNG_FMT_RGB8, &size) == 0;
    if (read) {
        rgb->resize(size);
        read = spng_decode_image(ctx, rgb->data(), size, SPNG_FMT_RGB8, 0) == 0;
    }
    spng_ctx_free(ctx);
    return read;
}

bool GrabScreen(const std::string& display_name, int* width, int* height, std::vector<uint8_t>* rgb) {
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display) return false;
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        XCloseDisplay(display);
        return false;
    }
    *width = attributes.width;
    *height = attributes.height;
    rgb->resize(size_t(*width) * *height * 3);
    for (int y = 0; y < *height; ++y) {
        for (int x = 0; x < *width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            uint8_t* out = &(*rgb)[(size_t(y) * *width + x) * 3];
            out[0] = uint8_t((pixel & image->red_mask) >> 16);
            out[1] = uint8_t((pixel & image->green_mask) >> 8);
            out[2] = uint8_t(pixel & image->blue_mask);
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"screen_check: whether an X screen shows a program's picture", "screen_check"};
    std::string display, picture_path, shot_path;
    double share = 0.3;
    app.add_option("--display", display, "the X display, :N")->required();
    app.add_option("--picture", picture_path, "the program's picture (PNG) the screen should show")->required();
    app.add_option("--shot", shot_path, "write the screen to PATH (PNG)")->required();
    app.add_option("--share", share, "the least share of the screen in the picture's most common colour");
    if (base::ParseOutcome parsed = base::ParseArguments(app, argc, argv); !parsed.run) return base::Conclude(parsed);
    base::SetProgramName(app.get_name());

    std::vector<uint8_t> picture, screen;
    int width = 0, height = 0;
    if (!ReadPngRgb(picture_path, &picture)) {
        base::PrintMessage("cannot read " + picture_path);
        return 2;
    }
    if (!GrabScreen(display, &width, &height, &screen)) {
        base::PrintMessage("cannot take the screen of " + display);
        return 2;
    }
    // (Xlib defines Status as a macro.)
    if (auto written = output::WritePng(shot_path, width, height, screen); !written)
        base::PrintMessage(written.problem());

    const std::map<Colour, size_t> wanted = CountColours(picture), shown = CountColours(screen);
    Colour most = wanted.begin()->first;
    for (const auto& [colour, count] : wanted)
        if (count > wanted.at(most)) most = colour;
    int common = 0;
    for (const auto& [colour, count] : wanted) common += shown.count(colour) ? 1 : 0;
    const double most_share = shown.count(most) ? double(shown.at(most)) / (double(width) * height) : 0;
    std::printf("screen %dx%d: %.0f %% in the picture's most common colour %06X, %d of its %zu colours shown\n", width,
                height, most_share * 100, most, common, wanted.size());
    return most_share >= share && common >= 3 ? 0 : 1;
}
