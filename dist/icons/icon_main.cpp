// make_icon: an application icon from a picture of the program's display. A part
// of the picture is cut out, stretched to the shape a VGA monitor gives it (both
// of the programs' modes show 400 lines at 4:3, so a pixel is taller than it is
// wide) and scaled to N x N, each icon pixel the average of the picture's pixels
// it covers; what the part does not fill is the picture's own background.
#include <spng.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "base/command_line.h"
#include "base/messages.h"
#include "output/png_file.h"

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

bool ReadPng(const std::string& path, Picture* picture) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    spng_ctx* ctx = spng_ctx_new(0);
    spng_ihdr header{};
    size_t size = 0;
    bool read = ctx && spng_set_png_buffer(ctx, file.data(), file.size()) == 0 && spng_get_ihdr(ctx, &header) == 0 &&
                spng_decoded_image_size(ctx, SPNG_FMT_RGB8, &size) == 0;
    if (read) {
        picture->width = int(header.width);
        picture->height = int(header.height);
        picture->rgb.resize(size);
        read = spng_decode_image(ctx, picture->rgb.data(), size, SPNG_FMT_RGB8, 0) == 0;
    }
    spng_ctx_free(ctx);
    return read;
}

// The part x0..x0+w, y0..y0+h of `picture` as it looks on the monitor (its rows
// `aspect` times as tall as its columns are wide), centred on an N x N square.
std::vector<uint8_t> Icon(const Picture& picture, int x0, int y0, int w, int h, double aspect, int n) {
    const double shown_height = h * aspect;
    const double scale = n / std::max<double>(w, shown_height);  // icon pixels a picture column
    const double left = (n - w * scale) / 2, top = (n - shown_height * scale) / 2;
    const uint8_t* background = picture.At(x0, y0);
    std::vector<uint8_t> icon(size_t(n) * n * 3);
    for (int iy = 0; iy < n; ++iy) {
        for (int ix = 0; ix < n; ++ix) {
            // The icon pixel's square in picture coordinates, and each picture
            // pixel's share of it.
            const double px0 = (ix - left) / scale, px1 = (ix + 1 - left) / scale;
            const double py0 = (iy - top) / (scale * aspect), py1 = (iy + 1 - top) / (scale * aspect);
            double sum[3] = {0, 0, 0}, covered = 0;
            for (int y = std::max(0, int(py0)); y < std::min(h, int(py1) + 1); ++y) {
                const double dy = std::min<double>(y + 1, py1) - std::max<double>(y, py0);
                for (int x = std::max(0, int(px0)); x < std::min(w, int(px1) + 1); ++x) {
                    const double share = dy * (std::min<double>(x + 1, px1) - std::max<double>(x, px0));
                    if (share <= 0) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += share * picture.At(x0 + x, y0 + y)[c];
                    covered += share;
                }
            }
            const double area = (px1 - px0) * (py1 - py0);
            uint8_t* out = &icon[(size_t(iy) * n + ix) * 3];
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t(std::clamp((sum[c] + (area - covered) * background[c]) / area + 0.5, 0.0, 255.0));
        }
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"make_icon: an N x N application icon from part of a picture of the display", "make_icon"};
    std::string in_path, out_path;
    std::vector<int> part;
    double aspect = 1;
    int size = 0;
    app.add_option("PICTURE", in_path, "the display's picture (PNG)")->required();
    app.add_option("ICON", out_path, "the icon to write (PNG)")->required();
    app.add_option("--part", part, "the part of the picture: X Y WIDTH HEIGHT")->expected(4)->required();
    app.add_option("--aspect", aspect, "how much taller a pixel is shown than it is wide")->check(CLI::Range(0.5, 2.0));
    app.add_option("--size", size, "the icon's width and height")->check(CLI::Range(8, 1024))->required();
    if (base::ParseOutcome parsed = base::ParseArguments(app, argc, argv); !parsed.run) return base::Conclude(parsed);
    base::SetProgramName(app.get_name());

    Picture picture;
    if (!ReadPng(in_path, &picture)) {
        base::PrintMessage("cannot read the PNG " + in_path);
        return 1;
    }
    if (part[0] < 0 || part[1] < 0 || part[2] < 1 || part[3] < 1 || part[0] + part[2] > picture.width ||
        part[1] + part[3] > picture.height)
        return base::Conclude(base::UsageProblem(base::Failure("the part lies outside the picture (see --help)")));
    base::Status written =
        output::WritePng(out_path, size, size, Icon(picture, part[0], part[1], part[2], part[3], aspect, size));
    if (!written) {
        base::PrintMessage(written.problem());
        return 1;
    }
    return 0;
}
