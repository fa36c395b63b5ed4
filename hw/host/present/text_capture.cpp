#include "hw/host/present/text_capture.h"

#include <cstdio>

#include "hw/host/files/atomic_file.h"
#include "hw/host/present/png_file.h"
#include "hw/host/present/text_render.h"
#include "hw/host/vga/text_screen.h"
#include "hw/host/vga/vga.h"

namespace host {

std::vector<uint8_t> TextCapture::DumpBytes() {
    const TextScreen& screen = TheTextScreen();
    std::vector<uint8_t> bytes(screen.memory.begin(), screen.memory.end());
    bytes.push_back(static_cast<uint8_t>(screen.cursor_shape & 0xFF));
    bytes.push_back(static_cast<uint8_t>(screen.cursor_shape >> 8));
    return bytes;
}

void TextCapture::OnFrame(uint64_t frame) {
    std::string error;
    for (auto [it, last] = dumps_.equal_range(frame); it != last; it = dumps_.erase(it))
        if (!WriteFileAtomically(it->second, DumpBytes(), &error)) Fail(error);
    auto [first, last] = shots_.equal_range(frame);
    if (first == last) return;
    std::vector<uint8_t> rgb(size_t(TextPictureWidth) * TextPictureHeight * 3);
    RenderTextScreen(TheVga(), TheTextScreen().memory, rgb);
    for (auto it = first; it != last; it = shots_.erase(it))
        if (!WritePng(it->second, TextPictureWidth, TextPictureHeight, rgb, &error)) Fail(error);
}

void TextCapture::OnEnd(bool) {
    for (const auto* files : {&dumps_, &shots_})
        for (const auto& [frame, path] : *files)
            Fail(path + ": not written: the run ended after frame " + std::to_string(Run().frame()) +
                 ", before frame " + std::to_string(frame));
    dumps_.clear();
    shots_.clear();
}

// A capture the user asked for could not be made: the run must not end as a success.
void TextCapture::Fail(const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n", program_.c_str(), problem.c_str());
    Run().ReportFailure();
}

}  // namespace host
