// vgafont OUT.cpp FONT.psf[.gz]...: the 256 glyphs of the VGA's 8x16 text font in code
// page 437 order, picked from console fonts through their Unicode tables: each glyph
// from the first font that has it (no one console font covers the whole code page).
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/parse_or_exit.h"
#include "hw/host/files/atomic_file.h"
#include "tools/vgafont/cp437.h"
#include "tools/vgafont/psf_font.h"

namespace {

constexpr int GlyphRows = 16;

std::string Source(const std::string& font_names, const std::array<std::array<uint8_t, GlyphRows>, 256>& glyphs) {
    std::ostringstream out;
    out << "// Generated at build time by tools/vgafont from" << font_names
        << ".\n#include \"hw/host/present/vga_font.h\"\n\nnamespace host {\n\n"
        << "const uint8_t VgaFont8x16[256][16] = {\n";
    char hex[8];
    for (int code = 0; code < 256; ++code) {
        out << "    {";
        for (int row = 0; row < GlyphRows; ++row) {
            std::snprintf(hex, sizeof hex, "0x%02X", glyphs[code][row]);
            out << hex << (row + 1 < GlyphRows ? ", " : "");
        }
        std::snprintf(hex, sizeof hex, "%02Xh", code);
        out << "},  // " << hex << "\n";
    }
    out << "};\n\n}  // namespace host\n";
    return out.str();
}

// The first font, in the order given, with a glyph for any of the code's names.
bool FindGlyph(const std::vector<vgafont::PsfFont>& fonts, const std::vector<char32_t>& names,
               std::array<uint8_t, GlyphRows>& glyph) {
    for (const vgafont::PsfFont& font : fonts) {
        for (char32_t u : names) {
            auto it = font.glyph_of.find(u);
            if (it == font.glyph_of.end()) continue;
            for (int row = 0; row < GlyphRows; ++row)
                glyph[row] = font.glyphs[size_t(it->second) * font.bytes_per_glyph + row];
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Takes the VGA's 8x16 text font, in code page 437 order, from console fonts.", "vgafont"};
    std::string output_path;
    std::vector<std::string> font_paths;
    app.add_option("OUTPUT", output_path, "the source file to write")->required();
    app.add_option("FONTS", font_paths, "PSF fonts (.psf or .psf.gz), searched in order for each glyph")->required();
    host::ParseOrExit(app, argc, argv);
    std::vector<vgafont::PsfFont> fonts(font_paths.size());
    std::string font_names;
    for (size_t i = 0; i < font_paths.size(); ++i) {
        vgafont::PsfFont& font = fonts[i];
        std::string error;
        if (!vgafont::ReadPsfFont(font_paths[i], font, error)) {
            std::fprintf(stderr, "vgafont: %s\n", error.c_str());
            return 2;
        }
        if (font.width != 8 || font.height != GlyphRows) {
            std::fprintf(stderr, "vgafont: %s: glyphs are %dx%d, not 8x16\n", font_paths[i].c_str(), font.width,
                         font.height);
            return 2;
        }
        font_names += " " + std::filesystem::path(font_paths[i]).filename().string();
    }
    std::array<std::array<uint8_t, GlyphRows>, 256> glyphs{};
    std::string missing;
    for (int code = 0; code < 256; ++code) {
        const auto& names = vgafont::Cp437ToUnicode()[code];
        if (names.empty()) continue;  // blank in the VGA's font
        if (!FindGlyph(fonts, names, glyphs[code])) {
            char text[16];
            std::snprintf(text, sizeof text, " %02Xh(U+%04X)", code, unsigned(names[0]));
            missing += text;
        }
    }
    if (!missing.empty()) {
        std::fprintf(stderr, "vgafont: the fonts lack code page 437 glyphs:%s\n", missing.c_str());
        return 1;
    }
    std::string error;
    if (!host::WriteWholeFile(output_path, Source(font_names, glyphs), &error)) {
        std::fprintf(stderr, "vgafont: %s\n", error.c_str());
        return 2;
    }
    return 0;
}
