#include "tools/intro_tables/row_table.h"

#include <vector>

#include "tools/intro_tables/source_file.h"

namespace tools {
namespace {

constexpr int Rows = 400;
constexpr int RowBytes = 80;

}  // namespace

std::string RowTableSource() {
    std::vector<int> rows;
    for (int y = 0; y < Rows; ++y) rows.push_back(y * RowBytes);
    return Header("the rule 80 * row") + "#include \"sphereintro/dots.h\"\n\n" +
           "const uint16_t RowTable[RowTableSize] = {\n" + NumberRows(rows, 12) + "};\n";
}

}  // namespace tools
