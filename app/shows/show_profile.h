// What the front ends and the outputs know of a program, one profile a program
// (intro_profile.cpp, titlecard_profile.cpp): its picture, its dumps and trace,
// how the viewer's keys and the scripted ones reach it, and the screen DOS
// leaves at its end. The native mains (show_run.h) and the web pages run a
// show through it alike, so a window, a recording and a page show the same.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "front/key_event.h"
#include "front/live_show.h"
#include "front/presenter.h"
#include "hw/model/virtual_clock.h"

namespace app {

struct ShowProfile {
    const char* name;  // names the windows, the screenshots and the messages
    hw::model::FramePeriod frame_period;
    int picture_width;
    int picture_height;
    bool text_screen;  // shows the colour text screen only (a terminal can show it)
    bool has_card;     // plays music on an FM card

    // Runs the program; it ends through DOS, and never returns.
    void (*entry)();

    // The frame on show: --dump's bytes, its RGB picture, and (null where the
    // display has none) the same picture as 4-bit colour indices with their RGB.
    std::vector<uint8_t> (*dump)();
    void (*picture)(std::span<uint8_t> rgb);
    void (*palette_picture)(std::span<uint8_t> packed, std::span<uint8_t> palette_rgb);
    // The frame on show for viewers that take every frame: only what changed is drawn again.
    front::FrameSource& (*viewer_frame)();
    // --trace's line for display frame `frame`; null: the program has no trace.
    std::string (*trace_line)(uint64_t frame);

    // A key the viewer typed, as the PC gets it.
    void (*key)(const front::KeyEvent& key);
    // The key a script presses as retrace `frame` begins (--esc-at, --key-at),
    // and the retraces after which it is let go (0: a key the BIOS stores).
    void (*scripted_key)(uint64_t frame);
    uint32_t scripted_release_frames;
    // The key held down before the program starts and never let go (--esc-hold); null: none.
    void (*held_key)();

    // What a headless recording holds when nothing ends the show (no key, no
    // --frames): a whole cycle of it, in display frames; 0: it goes on until stopped.
    uint64_t frames_without_end;
    // The display frames of one cycle of the show from frame 1 that loops without a
    // seam (frame n + loop_frames shows what frame n does): what --loop-cycle
    // records; 0: the show has none.
    uint64_t loop_frames;

    // The screen DOS leaves when the program has ended, with its cursor shown or not.
    void (*ending)(std::span<uint8_t> rgb, bool cursor_on);
    int ending_width;
    int ending_height;
};

const ShowProfile& IntroProfile();
const ShowProfile& TitleCardProfile();

// The text screen as DOS leaves it at a program's end, its cursor shown or not:
// both programs' ending.
void DrawScreenDosLeaves(std::span<uint8_t> rgb, bool cursor_on);

// What the live show takes of a profile: its name, its frames and picture, its keys and its ending.
front::LiveShowSettings LiveShowSettingsOf(const ShowProfile& profile);

}  // namespace app
