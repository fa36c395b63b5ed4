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

#include "base/command_line.h"
#include "base/messages.h"
#include "tools/intro_tables/colour_tables.h"
#include "tools/intro_tables/row_table.h"
#include "tools/intro_tables/sine_table.h"
#include "tools/intro_tables/source_file.h"
#include "tools/intro_tables/sphere_model.h"
#include "tools/intro_tables/texts.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using namespace tools;
    CLI::App app{
        "Writes the sphere intro's stored tables (sine, rows, sphere model, colours, sign-off line,\n"
        "page text) as C++ sources into OUTPUT_DIR, reading colours.txt, sign_off.txt and\n"
        "page_text.txt from SOURCE_DIR.",
        "intro_tables"};
    std::string source_dir, output_dir;
    app.add_option("SOURCE_DIR", source_dir, "the folder of the readable sources")->required();
    app.add_option("OUTPUT_DIR", output_dir, "the folder the tables are written into")->required();
    if (base::ParseOutcome parsed = base::ParseArguments(app, argc, argv); !parsed.run) return base::Conclude(parsed);
    base::SetProgramName(app.get_name());
    fs::path source = source_dir, output = output_dir;
    if (!fs::is_directory(output)) {
        base::PrintMessage("no such folder: " + output.string());
        return 1;
    }
    std::vector<int> sine = SineValues();
    std::vector<Point> model = ModelPoints(sine);
    // Build every text before writing any, so bad input leaves the folder as it was.
    std::vector<std::pair<std::string, base::Result<std::string>>> files = {
        {"sine_table.cpp", SineTableSource(sine)},
        {"row_table.cpp", RowTableSource()},
        {"sphere_model.cpp", SphereModelSource(model)},
        {"colour_tables.cpp", ColourTablesSource(source / "colours.txt")},
        {"sign_off_line.cpp", SignOffSource(source / "sign_off.txt")},
        {"page_text.cpp", PageTextSource(source / "page_text.txt")},
    };
    for (const auto& [name, text] : files) {
        if (text) continue;
        base::PrintMessage(text.problem());
        return 1;
    }
    for (const auto& [name, text] : files) {
        if (base::Status written = WriteFile(output / name, *text); !written) {
            base::PrintMessage(written.problem());
            return 1;
        }
    }
    std::cout << "intro_tables: wrote " << files.size() << " tables to " << output.string() << "\n";
    return 0;
}
