// fontpack: reads the font art, builds the FontStrip and writes it packed as
// the source file of the stored PackedBlock, then prints the block's figures.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "base/atomic_file.h"
#include "base/command_line.h"
#include "tools/fontpack/block_source.h"
#include "tools/fontpack/font_art.h"
#include "tools/fontpack/lzw_packer.h"

namespace {

// The block's source replaces the old one whole, or not at all.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
    return base::WriteWholeFile(path, text, &error);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Packs the font art into the stored PackedBlock source file and prints its figures.", "fontpack"};
    std::string font_path;
    std::string output_path;
    bool quiet = false;
    app.add_option("FONT", font_path, "font art: 40 glyphs of 16 x 17 pixels ('#' set, '.' clear)")->required();
    app.add_option("OUTPUT", output_path, "the source file to write, e.g. sphereintro/data/packed_font.cpp")
        ->required();
    app.add_flag("-q,--quiet", quiet, "print nothing on success");
    base::ParseOrExit(app, argc, argv);

    // Paths that cannot be read or written: 2, as for bad options; bad art: 1.
    std::string error;
    if (std::filesystem::is_directory(font_path)) {
        std::cerr << "fontpack: " << font_path << ": is a folder, not font art\n";
        return 2;
    }
    if (!std::ifstream(font_path)) {
        std::cerr << "fontpack: " << font_path << ": cannot be read\n";
        return 2;
    }
    tools::FontStrip strip;
    tools::PackedBlockData packed;
    if (!tools::ReadFontArt(font_path, strip, error) || !tools::PackBlock(strip, packed, error)) {
        std::cerr << "fontpack: " << error << "\n";
        return 1;
    }
    if (!WriteWhole(output_path, tools::PackedBlockSource(packed.bytes), error)) {
        std::cerr << "fontpack: " << error << "\n";
        return 2;
    }
    if (!quiet) {
        std::cout << "wrote " << output_path << ": " << strip.size() << " bytes of strip packed\n"
                  << tools::DescribeFigures(packed.figures);
    }
    return 0;
}
