#include "tests/host/x_pictures.h"

#include <spng.h>

#include <algorithm>
#include <map>
#include <thread>

#include "tests/support/files.h"

// Last: Xlib's macros (Status, None, ...) would rename other names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

double ScreenPicture::ShareIn(Colour colour, int x, int y, int box_width, int box_height) const {
    size_t in = 0;
    for (int row = y; row < y + box_height; ++row)
        for (int column = x; column < x + box_width; ++column) in += At(column, row) == colour ? 1 : 0;
    return box_width * box_height > 0 ? double(in) / (double(box_width) * box_height) : 0;
}

int ScreenPicture::ColoursIn(const std::vector<Colour>& colours, int x, int y, int box_width, int box_height) const {
    std::vector<bool> seen(colours.size(), false);
    for (int row = y; row < y + box_height; ++row)
        for (int column = x; column < x + box_width; ++column) {
            auto found = std::find(colours.begin(), colours.end(), At(column, row));
            if (found != colours.end()) seen[size_t(found - colours.begin())] = true;
        }
    return int(std::count(seen.begin(), seen.end(), true));
}

XConnection::XConnection(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    XSetErrorHandler(IgnoreErrors);
}

XConnection::~XConnection() {
    if (display_) XCloseDisplay(display_);
}

unsigned long XConnection::MakeWindow(int width, int height, Colour background) {
    Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, unsigned(width), unsigned(height),
                                        0, 0, background);
    XMapWindow(display_, window);
    XSync(display_, False);
    return window;
}

void XConnection::Resize(unsigned long window, int width, int height) {
    XResizeWindow(display_, window, unsigned(width), unsigned(height));
    XSync(display_, False);
}

unsigned long XConnection::Root() const { return DefaultRootWindow(display_); }

ScreenPicture XConnection::Picture(unsigned long window) const {
    ScreenPicture picture;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes)) return picture;
    XImage* image =
        XGetImage(display_, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image) return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)] = Colour(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return picture;
}

ScreenPicture XConnection::WaitFor(unsigned long window, const std::function<bool(const ScreenPicture&)>& wanted,
                                   std::chrono::milliseconds wait) const {
    const auto give_up = std::chrono::steady_clock::now() + wait;
    for (;;) {
        ScreenPicture picture = Picture(window);
        if ((picture.width > 0 && wanted(picture)) || std::chrono::steady_clock::now() >= give_up) return picture;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::vector<Colour> PngColours(const std::string& path) {
    const std::string file = ReadFile(path);
    spng_ctx* ctx = spng_ctx_new(0);
    size_t size = 0;
    std::vector<uint8_t> rgb;
    if (ctx && spng_set_png_buffer(ctx, file.data(), file.size()) == 0 &&
        spng_decoded_image_size(ctx, SPNG_FMT_RGB8, &size) == 0) {
        rgb.resize(size);
        if (spng_decode_image(ctx, rgb.data(), size, SPNG_FMT_RGB8, 0) != 0) rgb.clear();
    }
    spng_ctx_free(ctx);
    std::map<Colour, size_t> counts;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        ++counts[Colour(rgb[i]) << 16 | Colour(rgb[i + 1]) << 8 | rgb[i + 2]];
    std::vector<std::pair<size_t, Colour>> ranked;
    for (const auto& [colour, count] : counts) ranked.emplace_back(count, colour);
    std::sort(ranked.rbegin(), ranked.rend());
    std::vector<Colour> colours;
    for (const auto& [count, colour] : ranked) colours.push_back(colour);
    return colours;
}
