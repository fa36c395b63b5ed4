#include "tools/intro_tables/sine_table.h"

#include <cmath>

#include "tools/intro_tables/source_file.h"

namespace tools {

std::vector<int> SineValues() {
    std::vector<int> values;
    for (int i = 0; i < SineEntries; ++i) {
        long double turn = 2.0L * 3.14159265358979323846264338327950288L * i / AngleSteps;
        values.push_back(static_cast<int>(std::lround(16384.0L * std::sin(turn))));
    }
    return values;
}

std::string SineTableSource(const std::vector<int>& sine) {
    return Header("the rule 16384 * sin(2 pi i / 1024), rounded") + "#include \"sphereintro/sphere.h\"\n\n" +
           "const int16_t SineTable[SineTableSize] = {\n" + NumberRows(sine, 12) + "};\n";
}

}  // namespace tools
