#include "tools/intro_tables/colour_tables.h"

#include <array>
#include <optional>
#include <sstream>
#include <vector>

#include "tools/intro_tables/source_file.h"
#include "tools/intro_tables/source_lines.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

std::optional<int> ParseNumber(std::istringstream& in) {
    int value;
    if (in >> value) return value;
    return std::nullopt;
}

}  // namespace

base::Result<std::string> ColourTablesSource(const fs::path& path) {
    std::array<std::optional<std::array<int, 3>>, 16> dac;
    std::optional<std::vector<int>> palette;
    base::Result<std::vector<std::string>> read = ReadLines(path);
    if (!read) return read.status();
    const std::vector<std::string>& lines = *read;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i].substr(0, lines[i].find('#'));
        if (IsCommentOrBlank(line)) continue;
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "dac") {
            auto entry = ParseNumber(in), red = ParseNumber(in), green = ParseNumber(in), blue = ParseNumber(in);
            if (!entry || !red || !green || !blue) return base::Failure(Where(path, i) + ": expected dac ENTRY R G B");
            if (*entry < 0 || *entry > 15) return base::Failure(Where(path, i) + ": DAC entry must be 0..15");
            for (int v : {*red, *green, *blue})
                if (v < 0 || v > 63) return base::Failure(Where(path, i) + ": DAC values are 6-bit (0..63)");
            if (dac[*entry]) return base::Failure(Where(path, i) + ": DAC entry given twice");
            dac[*entry] = std::array<int, 3>{*red, *green, *blue};
        } else if (word == "palette") {
            std::vector<int> registers;
            for (int r = 0; r < 16; ++r) {
                auto value = ParseNumber(in);
                if (!value || *value < 0 || *value > 63)
                    return base::Failure(Where(path, i) + ": expected 16 palette registers of 0..63");
                registers.push_back(*value);
            }
            std::string keyword;
            in >> keyword;
            auto overscan = ParseNumber(in);
            if (keyword != "overscan" || !overscan || *overscan < 0 || *overscan > 63)
                return base::Failure(Where(path, i) + ": expected overscan and a value of 0..63 after the registers");
            registers.push_back(*overscan);
            palette = registers;
        } else {
            return base::Failure(Where(path, i) + ": expected a dac or palette line");
        }
    }
    std::vector<int> dac_bytes;
    for (int e = 0; e < 16; ++e) {
        if (!dac[e]) return base::Failure(path.filename().string() + ": DAC entry " + std::to_string(e) + " missing");
        for (int v : *dac[e]) dac_bytes.push_back(v);
    }
    if (!palette) return base::Failure(path.filename().string() + ": palette line missing");
    return Header("sphereintro/data/colours.txt") + "#include \"sphereintro/screen_setup.h\"\n\n" +
           "const uint8_t DacTable[48] = {\n" + NumberRows(dac_bytes, 12) + "};\n\n" +
           "const uint8_t PaletteTable[17] = {\n" + NumberRows(*palette, 17) + "};\n";
}

}  // namespace tools
