// The tests' own side of an X server: a window of their own to hand a program,
// and pictures of what a window shows, to compare with a program's --shot.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Colour = uint32_t;  // 0xRRGGBB

struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;  // rows top to bottom
    Colour At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // The share of the pixels of the box (x, y, width, height) in `colour`.
    double ShareIn(Colour colour, int x, int y, int box_width, int box_height) const;
    // How many of `colours` appear in the box.
    int ColoursIn(const std::vector<Colour>& colours, int x, int y, int box_width, int box_height) const;
};

// A connection to the X server of `display` ("" on failure), whose errors are
// ignored: a program's window may go away while the test looks at it.
class XConnection {
public:
    explicit XConnection(const std::string& display);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    bool ok() const { return display_ != nullptr; }

    // A mapped top-level window of this size with this background colour.
    unsigned long MakeWindow(int width, int height, Colour background);
    void Resize(unsigned long window, int width, int height);
    unsigned long Root() const;

    // What `window` shows now (its own size); empty if it cannot be read.
    ScreenPicture Picture(unsigned long window) const;
    // Waits up to `wait` for `window` to show a picture `wanted` accepts, and
    // returns the last picture taken.
    ScreenPicture WaitFor(unsigned long window, const std::function<bool(const ScreenPicture&)>& wanted,
                          std::chrono::milliseconds wait) const;

private:
    struct _XDisplay* display_ = nullptr;
};

// The colours of a PNG file, most common first; empty if it cannot be read.
std::vector<Colour> PngColours(const std::string& path);
