// A live front end of the modelled PC: a window, a terminal, a web page. A
// presenter draws what the display shows, puts it on screen when told, and
// hands over what the viewer does; it is driven by the live show
// (live_show.h), which keeps the rules every front end shares: the pacing,
// Pause, the host keys, the screen DOS leaves at the end and the close.
//
// Adding one: a folder of front/ with a class that implements this interface,
// and a row in the program's table of presenters (app/presenters.cpp).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "front/key_event.h"
#include "hw/model/vga/text_picture.h"
#include "hw/model/vga/text_screen.h"

namespace front {

// Pixels x to x + width - 1 of rows y to y + height - 1 of a picture.
struct PictureArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// A picture: `width` x `height` RGB, rows top to bottom, red, green, blue.
// A source and a version that match an earlier picture's mean the same picture.
struct Picture {
    int width = 0;
    int height = 0;
    std::span<const uint8_t> rgb;
    const void* source = nullptr;  // what made it (the program's display, the ending screen)
    uint64_t version = 0;          // changes whenever its source's picture does
    // Where a source that keeps track drew since its version before this one
    // (version - 1): the only places where the two can differ. Empty where the
    // source does not say (a new version has always drawn somewhere).
    std::span<const PictureArea> drawn;

    bool SameAs(const Picture& other) const { return source == other.source && version == other.version; }
    bool Follows(const Picture& other) const { return source == other.source && version == other.version + 1; }
};

// The text screen, for a presenter that draws characters instead of pixels.
struct TextCells {
    std::span<const uint8_t, hw::model::TextScreen::Bytes> memory;  // character, attribute; 160 bytes a row
    std::array<hw::model::Rgb8, 16> colours;                        // the 16 text colours as the DAC holds them
};

// What a display frame shows, for a presenter to take what it draws from. Only
// valid during the Draw it is handed to.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual Picture Rgb() = 0;
    // Null unless the display shows the colour text screen.
    virtual const TextCells* Text() { return nullptr; }
};

// Something the viewer did.
struct ViewerEvent {
    enum class Kind { Key, Close };
    Kind kind = Kind::Key;
    KeyEvent key;
};

class Presenter {
public:
    virtual ~Presenter() = default;

    // Takes what the frame just completed shows, to put on screen at the next Show.
    virtual void Draw(FrameSource& frame) = 0;
    // Puts on screen what Draw took (nothing new when it took nothing).
    virtual void Show() = 0;
    // Appends what the viewer did since the last call, in order; waits up to
    // `wait` for something when nothing is waiting.
    virtual void Poll(std::vector<ViewerEvent>& events, std::chrono::milliseconds wait) = 0;

    // The picture on screen, for a screenshot; empty when there is none.
    virtual Picture OnScreen() const { return {}; }
    virtual void ToggleFullscreen() {}
    // The run stands still (a window says so in its title), or goes on.
    virtual void SetPaused(bool paused) { (void)paused; }
    // Whether the host keys (host_keys.h) are the front end's, as in a window;
    // where they are not (a terminal, a page), every key goes to the program.
    virtual bool TakesHostKeys() const { return true; }
    // Whether it goes on showing the screen DOS leaves once the program has
    // ended, until a key or a close (a window does); a terminal gives its screen
    // back instead, where DOS's text appears, and a page shows the text itself.
    virtual bool ShowsEnding() const { return true; }
    // The run is over: nothing more is drawn.
    virtual void End(bool by_itself) { (void)by_itself; }
};

}  // namespace front
