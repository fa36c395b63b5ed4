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
#include "base/messages.h"
#include "tools/fontpack/block_source.h"
#include "tools/fontpack/font_art.h"
#include "tools/fontpack/lzw_packer.h"

int main(int argc, char** argv) {
    CLI::App app{"Packs the font art into the stored PackedBlock source file and prints its figures.", "fontpack"};
    std::string font_path;
    std::string output_path;
    bool quiet = false;
    app.add_option("FONT", font_path, "font art: 40 glyphs of 16 x 17 pixels ('#' set, '.' clear)")->required();
    app.add_option("OUTPUT", output_path, "the source file to write, e.g. sphereintro/data/packed_font.cpp")
        ->required();
    app.add_flag("-q,--quiet", quiet, "print nothing on success");
    if (base::ParseOutcome parsed = base::ParseArguments(app, argc, argv); !parsed.run) return base::Conclude(parsed);
    base::SetProgramName(app.get_name());

    // Paths that cannot be read or written: 2, as for bad options; bad art: 1.
    if (std::filesystem::is_directory(font_path)) {
        base::PrintMessage(font_path + ": is a folder, not font art");
        return 2;
    }
    if (!std::ifstream(font_path)) {
        base::PrintMessage(font_path + ": cannot be read");
        return 2;
    }
    base::Result<tools::FontStrip> strip = tools::ReadFontArt(font_path);
    base::Result<tools::PackedBlockData> packed =
        strip ? tools::PackBlock(*strip) : base::Result<tools::PackedBlockData>(strip.status());
    if (!packed) {
        base::PrintMessage(packed.problem());
        return 1;
    }
    // The block's source replaces the old one whole, or not at all.
    if (base::Status written = base::WriteWholeFile(output_path, tools::PackedBlockSource(packed->bytes)); !written) {
        base::PrintMessage(written.problem());
        return 2;
    }
    if (!quiet) {
        std::cout << "wrote " << output_path << ": " << strip->size() << " bytes of strip packed\n"
                  << tools::DescribeFigures(packed->figures);
    }
    return 0;
}
