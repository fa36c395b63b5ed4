// vgafont OUT.cpp FONT.psf[.gz] GLYPHS.txt: the 256 glyphs of the VGA's 8x16 text
// font in code page 437 order: a console font laid out in that order (glyph n
// shows code n), with the glyphs in which the VGA's own font differs from it
// drawn over it from a text file of glyph art.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/command_line.h"
#include "base/messages.h"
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
// comments; a failure names the line of anything else.
base::Status ReadGlyphArt(const std::string& path, Glyphs& glyphs) {
    std::ifstream in(path);
    if (!in) return base::Failure(path + ": cannot be read");
    std::string line;
    int line_number = 0;
    auto fail = [&](const std::string& what) {
        return base::Failure(path + ":" + std::to_string(line_number) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++line_number;
        if (line.empty() || line[0] == '#') continue;
        int code = -1;
        auto [end, problem] = std::from_chars(line.data(), line.data() + line.size(), code, 16);
        if (problem != std::errc() || end != line.data() + line.size() || code < 0 || code >= Codes)
            return fail("not a code 00 to FF: " + line);
        for (int row = 0; row < GlyphRows; ++row) {
            ++line_number;
            if (!std::getline(in, line) || line.size() != 8 || line.find_first_not_of("#.") != std::string::npos)
                return fail("not a row of 8 '#' or '.'");
            uint8_t bits = 0;
            for (int x = 0; x < 8; ++x) bits = uint8_t(bits << 1 | (line[size_t(x)] == '#'));
            glyphs[size_t(code)][size_t(row)] = bits;
        }
    }
    return {};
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
    if (base::ParseOutcome parsed = base::ParseArguments(app, argc, argv); !parsed.run) return base::Conclude(parsed);
    base::SetProgramName(app.get_name());
    auto fail = [](const std::string& problem) {
        base::PrintMessage(problem);
        return 2;
    };
    base::Result<tools::vgafont::PsfFont> font = tools::vgafont::ReadPsfFont(font_path);
    if (!font) return fail(font.problem());
    if (font->width != 8 || font->height != GlyphRows || font->glyphs.size() < size_t(Codes * GlyphRows))
        return fail(font_path + ": not 256 glyphs of 8x16");
    Glyphs glyphs{};
    for (int code = 0; code < Codes; ++code)
        for (int row = 0; row < GlyphRows; ++row) glyphs[code][row] = font->glyphs[size_t(code * GlyphRows + row)];
    if (base::Status art = ReadGlyphArt(glyphs_path, glyphs); !art) return fail(art.problem());
    std::string origin = std::filesystem::path(font_path).filename().string() + " and " +
                         std::filesystem::path(glyphs_path).filename().string();
    if (base::Status written = base::WriteWholeFile(output_path, Source(origin, glyphs)); !written)
        return fail(written.problem());
    return 0;
}
