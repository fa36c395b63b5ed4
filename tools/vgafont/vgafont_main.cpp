// vgafont OUT.cpp FONT.psf[.gz] GLYPHS.txt: the 256 glyphs of the VGA's 8x16 text
// font in code page 437 order: a console font laid out in that order (glyph n
// shows code n), with the glyphs in which the VGA's own font differs from it
// drawn over it from a text file of glyph art.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/command_line.h"
#include "tools/vgafont/psf_font.h"

namespace {

constexpr int GlyphRows = 16;
constexpr int Codes = 256;
using Glyphs = std::array<std::array<uint8_t, GlyphRows>, Codes>;

std::string Source(const std::string& origin, const Glyphs& glyphs) {
    std::ostringstream out;
    out << "// Generated at build time by tools/vgafont from " << origin
        << ".\n#include \"hw/model/vga/vga_font.h\"\n\nnamespace hw::model {\n\n"
        << "const uint8_t VgaFont8x16[256][16] = {\n";
    char hex[8];
    for (int code = 0; code < Codes; ++code) {
        out << "    {";
        for (int row = 0; row < GlyphRows; ++row) {
            std::snprintf(hex, sizeof hex, "0x%02X", glyphs[code][row]);
            out << hex << (row + 1 < GlyphRows ? ", " : "");
        }
        std::snprintf(hex, sizeof hex, "%02Xh", code);
        out << "},  // " << hex << "\n";
    }
    out << "};\n\n}  // namespace hw::model\n";
    return out.str();
}

// Blocks of a code in hexadecimal and 16 rows of '#' and '.'; '#' lines start
// comments. False with a one-line error on anything else.
bool ReadGlyphArt(const std::string& path, Glyphs& glyphs, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    int line_number = 0;
    auto fail = [&](const std::string& what) {
        error = path + ":" + std::to_string(line_number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++line_number;
        if (line.empty() || line[0] == '#') continue;
        size_t used = 0;
        int code = -1;
        try {
            code = std::stoi(line, &used, 16);
        } catch (...) {}
        if (used != line.size() || code < 0 || code >= Codes) return fail("not a code 00 to FF: " + line);
        for (int row = 0; row < GlyphRows; ++row) {
            ++line_number;
            if (!std::getline(in, line) || line.size() != 8 || line.find_first_not_of("#.") != std::string::npos)
                return fail("not a row of 8 '#' or '.'");
            uint8_t bits = 0;
            for (int x = 0; x < 8; ++x) bits = uint8_t(bits << 1 | (line[size_t(x)] == '#'));
            glyphs[size_t(code)][size_t(row)] = bits;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Makes the VGA's 8x16 text font, in code page 437 order, from a console font in that order and "
        "the glyphs the VGA draws otherwise.",
        "vgafont"};
    std::string output_path, font_path, glyphs_path;
    app.add_option("OUTPUT", output_path, "the source file to write")->required();
    app.add_option("FONT", font_path, "a PSF font (.psf or .psf.gz) of 256 glyphs in code page 437 order")->required();
    app.add_option("GLYPHS", glyphs_path, "glyph art of the codes the VGA draws otherwise")->required();
    base::ParseOrExit(app, argc, argv);
    vgafont::PsfFont font;
    std::string error;
    if (!vgafont::ReadPsfFont(font_path, font, error)) {
        std::fprintf(stderr, "vgafont: %s\n", error.c_str());
        return 2;
    }
    if (font.width != 8 || font.height != GlyphRows || font.glyphs.size() < size_t(Codes * GlyphRows)) {
        std::fprintf(stderr, "vgafont: %s: not 256 glyphs of 8x16\n", font_path.c_str());
        return 2;
    }
    Glyphs glyphs{};
    for (int code = 0; code < Codes; ++code)
        for (int row = 0; row < GlyphRows; ++row) glyphs[code][row] = font.glyphs[size_t(code * GlyphRows + row)];
    if (!ReadGlyphArt(glyphs_path, glyphs, error)) {
        std::fprintf(stderr, "vgafont: %s\n", error.c_str());
        return 2;
    }
    std::string origin = std::filesystem::path(font_path).filename().string() + " and " +
                         std::filesystem::path(glyphs_path).filename().string();
    if (!base::WriteWholeFile(output_path, Source(origin, glyphs), &error)) {
        std::fprintf(stderr, "vgafont: %s\n", error.c_str());
        return 2;
    }
    return 0;
}
