#include "tests/qemu/frame_order.h"

#include <algorithm>
#include <sstream>

namespace {

int LastFrameOf(const IntroCapture& capture) {
    if (!capture.frames.empty()) return capture.frames.back();
    return capture.before_retrace.value_or(0);
}

int FirstFrameOf(const IntroCapture& capture) {
    if (!capture.frames.empty()) return capture.frames.front();
    return capture.before_retrace.value_or(0);
}

// The frames of the nearest captures before and after `i` that have frames.
std::pair<int, int> NeighbourFrames(const std::vector<IntroCapture>& captures, size_t i) {
    int low = 1, high = 0;
    for (size_t j = i; j-- > 0;)
        if (!captures[j].frames.empty()) {
            low = captures[j].frames.front();
            break;
        }
    for (size_t j = i + 1; j < captures.size(); ++j)
        if (!captures[j].frames.empty()) {
            high = captures[j].frames.back();
            break;
        }
    return {low, high};
}

}  // namespace

void FindFrames(std::vector<IntroCapture>& captures, const FrameIndex& before, const FrameIndex& after) {
    for (IntroCapture& capture : captures)
        capture.frames = (capture.after_escape ? after : before).FramesShowing(capture.picture);
}

void FindViewsBeforeTheRetrace(std::vector<IntroCapture>& captures, const std::string& program,
                               std::optional<int> esc_at, int width) {
    for (size_t i = 0; i < captures.size(); ++i) {
        IntroCapture& capture = captures[i];
        if (!capture.frames.empty()) continue;
        auto [low, high] = NeighbourFrames(captures, i);
        if (high < low) continue;
        std::map<int, Picture> views =
            IntroViewsBeforeTheRetrace(program, low, high, capture.after_escape ? esc_at : std::nullopt, width);
        for (const auto& [frame, view] : views)
            if (view == capture.picture) {
                capture.before_retrace = frame;
                break;
            }
    }
}

void KeepTheProgramsCaptures(std::vector<IntroCapture>& captures) {
    auto shows_frame = [](const IntroCapture& c) { return !c.frames.empty(); };
    auto first = std::find_if(captures.begin(), captures.end(), shows_frame);
    auto last = std::find_if(captures.rbegin(), captures.rend(), shows_frame).base();
    if (first >= last) {
        captures.clear();
        return;
    }
    captures = std::vector<IntroCapture>(first, last);
}

int AssignIncreasingFrames(std::vector<IntroCapture>& captures) {
    int last = 0;
    std::map<int, bool> moment_seen;
    for (IntroCapture& capture : captures) {
        capture.assigned = 0;
        for (int frame : capture.frames)
            if (frame >= last) {
                capture.assigned = frame;
                break;
            }
        if (!capture.assigned && capture.before_retrace && *capture.before_retrace >= last)
            capture.assigned = *capture.before_retrace;
        if (capture.assigned) last = capture.assigned;
        moment_seen[capture.moment] |= capture.assigned != 0;
    }
    return int(std::count_if(moment_seen.begin(), moment_seen.end(), [](const auto& m) { return !m.second; }));
}

std::string DescribeCaptures(const std::vector<IntroCapture>& captures) {
    std::ostringstream text;
    for (size_t i = 0; i < captures.size(); ++i) {
        const IntroCapture& capture = captures[i];
        text << "capture " << i << " at moment " << capture.moment << (capture.after_escape ? " (after ESC)" : "") << ": ";
        if (!capture.frames.empty())
            text << "frames " << FirstFrameOf(capture) << "-" << LastFrameOf(capture);
        else if (capture.before_retrace)
            text << "the view before retrace " << *capture.before_retrace + 1;
        else
            text << "no frame";
        text << ", given " << capture.assigned << "\n";
    }
    return text.str();
}
