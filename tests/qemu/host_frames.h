// The host programs' own pictures of display frames, to look a capture from
// another machine up in: the programs are run headless by their command lines
// (--shot, --dump, --trace), as a user runs them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/qemu/pictures.h"

// The frames of a range by the content of their pictures: several frames may
// show the same picture (the black pause).
class FrameIndex {
public:
    void Add(int frame, const Picture& picture) { frames_[ContentKey(picture)].push_back(frame); }
    // The frames whose picture this is, in increasing order.
    const std::vector<int>& FramesShowing(const Picture& picture) const;
    size_t size() const { return frames_.size(); }

private:
    std::unordered_map<uint64_t, std::vector<int>> frames_;
};

// sphereintro's frames first to last, with ESC pressed at `esc_at` when given;
// the pictures' first `width` columns (a window that shows fewer than 640).
constexpr int IntroWidth = 640;
FrameIndex IntroFrames(const std::string& program, int first, int last, std::optional<int> esc_at,
                       int width = IntroWidth);

// What a VGA that applies a new display start address at once, not at the next
// retrace, shows after the program has set the address for frame n + 1 and
// before that retrace: the memory and colours of frame n from the start address
// of frame n + 1. For each frame n from first to last.
std::map<int, Picture> IntroViewsBeforeTheRetrace(const std::string& program, int first, int last,
                                                  std::optional<int> esc_at, int width = IntroWidth);

// The frame at which the intro ends by itself after ESC at `esc_at` (its last
// display frame), from the host's --trace.
int IntroLastFrame(const std::string& program, int esc_at);

// titlecard's pictures of display frames (720x400 text), one a frame asked for.
std::map<int, Picture> TitleCardFrames(const std::string& program, const std::vector<int>& frames);
