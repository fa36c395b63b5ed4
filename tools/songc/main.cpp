// songc: compiles a song score into a song module, as C++ source of the stored
// table and as a raw module file to play with hscplay. Exit code 1 for a faulty
// score, 2 for bad options or a path that cannot be read or written.
#include <CLI/CLI.hpp>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "base/atomic_file.h"
#include "base/command_line.h"
#include "base/messages.h"
#include "base/output_path.h"
#include "tools/songc/cpp_writer.h"
#include "tools/songc/module_builder.h"
#include "tools/songc/score_parser.h"

namespace {

bool ReadFile(const std::string& path, std::string& text) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"songc: compiles a song score (instruments, patterns, order list) into a song module", "songc"};
    std::string score_path, cpp_path, hsc_path, source_name;
    app.add_option("SCORE", score_path, "the score to compile")->required();
    app.add_option("--cpp", cpp_path, "write the module as C++ source of the SongModule table");
    app.add_option("--hsc", hsc_path, "write the module's raw bytes, for hscplay");
    app.add_option("--source-name", source_name, "the score's path as named in the C++ file (default: SCORE)");
    if (base::ParseOutcome parsed = base::ParseArguments(app, argc, argv); !parsed.run) return base::Conclude(parsed);
    base::SetProgramName(app.get_name());
    auto usage = [](const std::string& problem) {
        base::PrintMessage(problem);
        return 2;
    };

    // Each output is written whole by renaming over its path: one that names the
    // score, or the other output, would replace it.
    if (base::Status distinct = base::CheckDistinctOutputs({cpp_path, hsc_path}, score_path); !distinct)
        return usage(distinct.problem());

    std::string text;
    if (!ReadFile(score_path, text)) return usage("cannot read " + score_path);
    base::Result<tools::songc::Score> score = tools::songc::ParseScore(text);
    if (!score) {
        // "score:LINE: what", or "score: what" for a fault on no one line.
        const bool numbered = std::isdigit(static_cast<unsigned char>(score.problem().front())) != 0;
        std::fprintf(stderr, "%s:%s%s\n", score_path.c_str(), numbered ? "" : " ", score.problem().c_str());
        return 1;
    }
    auto module = tools::songc::BuildModule(*score);

    if (!cpp_path.empty()) {
        auto cpp = tools::songc::ModuleAsCpp(module, *score, source_name.empty() ? score_path : source_name);
        if (base::Status written = base::WriteWholeFile(cpp_path, cpp); !written)
            return usage("cannot write " + written.problem());
    }
    if (!hsc_path.empty()) {
        if (base::Status written = base::WriteWholeFile(hsc_path, std::span(module.data(), module.size())); !written)
            return usage("cannot write " + written.problem());
    }
    std::printf("%s: %zu instruments, %zu patterns, %zu order entries, %zu bytes\n", score_path.c_str(),
                score->instruments.size(), score->patterns.size(), score->order.size(), module.size());
    return 0;
}
