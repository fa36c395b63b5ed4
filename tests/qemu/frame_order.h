// Captures of a running intro, each looked up among the host's frames: a
// capture equals a host frame, or (on a VGA that applies a new display start at
// once) the view before a retrace. Captures are taken in time order, so the
// frames found must increase.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/qemu/host_frames.h"
#include "tests/qemu/pictures.h"

struct IntroCapture {
    Picture picture;
    bool after_escape = false;            // taken after ESC was typed
    std::vector<int> frames;              // the host frames it equals
    std::optional<int> before_retrace;    // else the frame whose view before the next retrace it equals
    int assigned = 0;                     // the frame given to it in the increasing order, 0: none
    // The moment it was taken at: a test whose look may fall while the program
    // or the emulator is drawing takes several looks a moment, and a moment
    // needs one look that shows a frame.
    int moment = 0;
};

// Looks each capture up in `index` (the frames that do not depend on ESC for the
// captures before it, and `after` for the ones after).
void FindFrames(std::vector<IntroCapture>& captures, const FrameIndex& before, const FrameIndex& after);

// For the captures no frame equals: the views before the retrace of the frames
// between the frames of their neighbours.
void FindViewsBeforeTheRetrace(std::vector<IntroCapture>& captures, const std::string& program,
                               std::optional<int> esc_at, int width = IntroWidth);

// Leaves out the captures before the first that shows a frame and after the
// last (the machine's own screens before the program starts and after it ends).
void KeepTheProgramsCaptures(std::vector<IntroCapture>& captures);

// Gives every capture the first of its frames not before the last one given;
// the number of moments left without a look that has a frame.
int AssignIncreasingFrames(std::vector<IntroCapture>& captures);

// One line a capture, for a failure's message.
std::string DescribeCaptures(const std::vector<IntroCapture>& captures);
