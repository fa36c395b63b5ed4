/*
 * Turns the state of a VGA into files as frames complete. OnFrame first adds a line to the trace
 * if one is open, then writes the dumps and shots queued for that frame and erases them. OnEnd
 * commits the trace and reports requests still queued. Failures all pass through Fail, which
 * prints them and marks the run failed, while the other files are still attempted.
 */
#include "hw/host/present/graphics_capture.h"

#include <cstdio>
#include <vector>

#include "hw/host/present/png_file.h"
#include "hw/host/vga/graphics_picture.h"

namespace host {

// `out` must have room for GraphicsDumpBytes: 4 * 65536 + 48 + 2 = 262194. Nothing here checks it.
void DumpGraphicsState(const Vga& vga, uint8_t* out) {
    for (int plane = 0; plane < Vga::PlaneCount; ++plane) {
        const uint8_t* bytes = vga.plane(plane);
        // std::copy returns the end of what it wrote, so `out` is already at the next plane.
        out = std::copy(bytes, bytes + Vga::PlaneBytes, out);
    }
    for (int entry = 0; entry < 16; ++entry) {
        Rgb6 level = vga.dac(entry);
        *out++ = level.red;
        *out++ = level.green;
        *out++ = level.blue;
    }
    *out++ = uint8_t(vga.latched_start() & 0xFF);
    *out++ = uint8_t(vga.latched_start() >> 8);
}

GraphicsCapture::GraphicsCapture(const Vga& vga, std::string program) : vga_(vga), program_(std::move(program)) {}

bool GraphicsCapture::StartTrace(const std::string& path, std::string* error) { return trace_.Open(path, error); }

void GraphicsCapture::Fail(const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n", program_.c_str(), problem.c_str());
    Run().ReportFailure();
}

void GraphicsCapture::OnFrame(uint32_t frame) {
    last_frame_ = frame;
    std::string error;
    if (trace_.is_open()) {
        Rgb6 background = vga_.dac(0);
        // Five 32-bit decimals of at most 10 digits, four spaces and a newline make 55 characters,
        // so the line is never cut and `length` stays within the buffer.
        char line[64];
        int length =
            std::snprintf(line, sizeof line, "%u %u %u %u %u\n", unsigned(frame), unsigned(vga_.latched_start()),
                          unsigned(background.red), unsigned(background.green), unsigned(background.blue));
        if (!trace_.Write(std::string_view(line, size_t(length)), &error)) {
            // A trace with a line missing is given up as a whole; this frame's dumps and shots
            // still follow.
            trace_.Abandon();
            Fail(error);
        }
    }
    auto [first_dump, last_dump] = dumps_.equal_range(frame);
    if (first_dump != last_dump) {
        std::vector<uint8_t> dump(GraphicsDumpBytes);
        DumpGraphicsState(vga_, dump.data());
        for (auto it = first_dump; it != last_dump; ++it)
            if (!WriteFileAtomically(it->second, dump, &error)) Fail(error);
        dumps_.erase(first_dump, last_dump);
    }
    auto [first_shot, last_shot] = shots_.equal_range(frame);
    if (first_shot != last_shot) {
        // The picture is rendered once, however many paths want this frame.
        std::vector<uint8_t> indices(GraphicsPicturePixels);
        RenderGraphicsIndices(vga_, indices);
        const auto colours = GraphicsColours(vga_);
        for (auto it = first_shot; it != last_shot; ++it)
            if (!WritePalettePng(it->second, GraphicsPictureWidth, GraphicsPictureHeight, colours, indices, &error))
                Fail(error);
        shots_.erase(first_shot, last_shot);
    }
}

void GraphicsCapture::OnEnd(bool) {
    std::string error;
    // The trace is committed only here, after its last line.
    if (trace_.is_open() && !trace_.Commit(&error)) Fail(error);
    for (const auto* pending : {&dumps_, &shots_})
        for (const auto& [frame, path] : *pending)
            Fail(path + ": not written: the run ended after frame " + std::to_string(last_frame_) + ", before frame " +
                 std::to_string(frame));
    dumps_.clear();
    shots_.clear();
}

}  // namespace host
