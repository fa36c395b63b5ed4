// Writes the sphere intro's stored tables as C++ sources: the sine table, the row
// table and the sphere model (computed here), the colours, the sign-off line and
// the page text (read from the readable sources in the data folder).
//
//   intro_tables SOURCE_DIR OUTPUT_DIR
//
// SOURCE_DIR holds colours.txt, sign_off.txt and page_text.txt; OUTPUT_DIR gets
// sine_table.cpp, row_table.cpp, sphere_model.cpp, colour_tables.cpp,
// sign_off_line.cpp and page_text.cpp. Every output is written to a temporary
// file and renamed, so a failed run leaves nothing half-written.
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/intro_tables/colour_tables.h"
#include "tools/intro_tables/failure.h"
#include "tools/intro_tables/row_table.h"
#include "tools/intro_tables/sine_table.h"
#include "tools/intro_tables/source_file.h"
#include "tools/intro_tables/sphere_model.h"
#include "tools/intro_tables/texts.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using namespace host;
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << "usage: intro_tables SOURCE_DIR OUTPUT_DIR\n"
                     "Writes the sphere intro's stored tables (sine, rows, sphere model, colours,\n"
                     "sign-off line, page text) as C++ sources into OUTPUT_DIR, reading colours.txt,\n"
                     "sign_off.txt and page_text.txt from SOURCE_DIR.\n";
        return 0;
    }
    if (argc != 3) {
        std::cerr << "intro_tables: expected SOURCE_DIR OUTPUT_DIR (see --help)\n";
        return 2;
    }
    fs::path source = argv[1], output = argv[2];
    try {
        if (!fs::is_directory(output)) throw Failure("no such folder: " + output.string());
        std::vector<int> sine = SineValues();
        std::vector<Point> model = ModelPoints(sine);
        // Build every text before writing any, so bad input leaves the folder as it was.
        std::vector<std::pair<std::string, std::string>> files = {
            {"sine_table.cpp", SineTableSource(sine)},
            {"row_table.cpp", RowTableSource()},
            {"sphere_model.cpp", SphereModelSource(model)},
            {"colour_tables.cpp", ColourTablesSource(source / "colours.txt")},
            {"sign_off_line.cpp", SignOffSource(source / "sign_off.txt")},
            {"page_text.cpp", PageTextSource(source / "page_text.txt")},
        };
        for (const auto& [name, text] : files) WriteFile(output / name, text);
        std::cout << "intro_tables: wrote " << files.size() << " tables to " << output.string() << "\n";
    } catch (const Failure& failure) {
        std::cerr << "intro_tables: " << failure.message() << "\n";
        return 1;
    }
    return 0;
}
