#include "tests/qemu/host_frames.h"

#include <algorithm>
#include <sstream>
#include <thread>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int IntroHeight = 400;
constexpr int BytesPerRow = 80;
constexpr size_t PlaneBytes = 65536;
constexpr size_t DacOffset = 4 * PlaneBytes;
constexpr size_t StartOffset = DacOffset + 48;
constexpr char InMemory[] = "/dev/shm";

std::vector<std::string> IntroArguments(int last, std::optional<int> esc_at) {
    std::vector<std::string> args{"--headless", "--frames", std::to_string(last)};
    if (esc_at) args.insert(args.end(), {"--esc-at", std::to_string(*esc_at)});
    return args;
}

std::string ShotName(const TempFolder& folder, int frame) { return folder / ("f" + std::to_string(frame) + ".png"); }

// Decoding takes most of the time: a few threads share the frames.
template <typename Work>
void InParallel(int first, int last, Work work) {
    unsigned threads = std::max(1u, std::min(6u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([=] {
            for (int frame = first + int(t); frame <= last; frame += int(threads)) work(frame);
        });
    for (std::thread& worker : workers) worker.join();
}

// Planes of one dump, colours of the same dump, start address of another.
Picture RenderPlanes(const std::string& dump, uint16_t start) {
    Picture picture{IntroWidth, IntroHeight, std::vector<uint8_t>(size_t(IntroWidth) * IntroHeight * 3)};
    for (int y = 0; y < IntroHeight; ++y) {
        for (int x = 0; x < IntroWidth; ++x) {
            size_t at = uint16_t(start + y * BytesPerRow + x / 8);
            int bit = 7 - x % 8, index = 0;
            for (int plane = 0; plane < 4; ++plane) index |= ((uint8_t(dump[plane * PlaneBytes + at]) >> bit) & 1) << plane;
            for (int c = 0; c < 3; ++c)
                picture.rgb[(size_t(y) * IntroWidth + x) * 3 + c] = uint8_t(dump[DacOffset + index * 3 + c]);
        }
    }
    return picture;
}

uint16_t LatchedStart(const std::string& dump) {
    return uint16_t(uint8_t(dump[StartOffset]) | uint8_t(dump[StartOffset + 1]) << 8);
}

}  // namespace

const std::vector<int>& FrameIndex::FramesShowing(const Picture& picture) const {
    static const std::vector<int> none;
    auto found = frames_.find(ContentKey(picture));
    return found == frames_.end() ? none : found->second;
}

FrameIndex IntroFrames(const std::string& program, int first, int last, std::optional<int> esc_at, int width) {
    TempFolder folder(InMemory);
    std::vector<std::string> args = IntroArguments(last, esc_at);
    for (int frame = first; frame <= last; ++frame)
        args.insert(args.end(), {"--shot", std::to_string(frame) + ":" + ShotName(folder, frame)});
    FrameIndex index;
    if (RunProgram(program, args).exit_code != 0) return index;
    std::vector<Picture> pictures(size_t(last - first + 1));
    InParallel(first, last, [&](int frame) {
        pictures[size_t(frame - first)] = Crop(FromHostPng(ReadFile(ShotName(folder, frame))), 0, 0, width, IntroHeight);
    });
    for (int frame = first; frame <= last; ++frame) index.Add(frame, pictures[size_t(frame - first)]);
    return index;
}

std::map<int, Picture> IntroViewsBeforeTheRetrace(const std::string& program, int first, int last,
                                                  std::optional<int> esc_at, int width) {
    TempFolder folder(InMemory);
    std::vector<std::string> args = IntroArguments(last + 1, esc_at);
    auto dump_name = [&](int frame) { return folder / ("f" + std::to_string(frame) + ".dmp"); };
    for (int frame = first; frame <= last + 1; ++frame)
        args.insert(args.end(), {"--dump", std::to_string(frame) + ":" + dump_name(frame)});
    std::map<int, Picture> views;
    if (RunProgram(program, args).exit_code != 0) return views;
    std::vector<std::string> dumps;
    for (int frame = first; frame <= last + 1; ++frame) dumps.push_back(ReadFile(dump_name(frame)));
    for (int frame = first; frame <= last; ++frame) {
        const std::string& now = dumps[size_t(frame - first)];
        const std::string& next = dumps[size_t(frame - first + 1)];
        if (now.size() == StartOffset + 2 && next.size() == StartOffset + 2)
            views[frame] = Crop(RenderPlanes(now, LatchedStart(next)), 0, 0, width, IntroHeight);
    }
    return views;
}

int IntroLastFrame(const std::string& program, int esc_at) {
    TempFolder folder(InMemory);
    RunResult run = RunProgram(program, {"--headless", "--esc-at", std::to_string(esc_at), "--trace", folder / "trace"});
    std::istringstream lines(ReadFile(folder / "trace"));
    int last = 0;
    for (std::string line; std::getline(lines, line);) last = std::max(last, std::atoi(line.c_str()));
    return run.exit_code == 0 ? last : 0;
}

std::map<int, Picture> TitleCardFrames(const std::string& program, const std::vector<int>& frames) {
    TempFolder folder(InMemory);
    int last = *std::max_element(frames.begin(), frames.end());
    std::vector<std::string> args{"--headless", "--no-sound", "--frames", std::to_string(last)};
    for (int frame : frames) args.insert(args.end(), {"--shot", std::to_string(frame) + ":" + ShotName(folder, frame)});
    std::map<int, Picture> pictures;
    if (RunProgram(program, args).exit_code != 0) return pictures;
    for (int frame : frames) pictures[frame] = FromHostPng(ReadFile(ShotName(folder, frame)));
    return pictures;
}
