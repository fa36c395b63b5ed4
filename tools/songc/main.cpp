// songc: compiles a song score into a song module, as C++ source of the stored
// table and as a raw module file to play with hscplay. Exit code 1 for a faulty
// score, 2 for bad options or a path that cannot be read or written.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "base/atomic_file.h"
#include "base/command_line.h"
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

// The output replaces the old file whole, or not at all.
bool WriteFileWhole(const std::string& path, const std::string& bytes, std::string& error) {
    std::string problem;
    if (base::WriteWholeFile(path, bytes, &problem)) return true;
    error = "cannot write " + problem;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"songc: compiles a song score (instruments, patterns, order list) into a song module", "songc"};
    std::string score_path, cpp_path, hsc_path, source_name;
    app.add_option("SCORE", score_path, "the score to compile")->required();
    app.add_option("--cpp", cpp_path, "write the module as C++ source of the SongModule table");
    app.add_option("--hsc", hsc_path, "write the module's raw bytes, for hscplay");
    app.add_option("--source-name", source_name, "the score's path as named in the C++ file (default: SCORE)");
    base::ParseOrExit(app, argc, argv);

    // Each output is written whole by renaming over its path: one that names the
    // score, or the other output, would replace it.
    std::error_code ignored;
    for (const std::string* out : {&cpp_path, &hsc_path}) {
        if (!out->empty() && std::filesystem::equivalent(*out, score_path, ignored)) {
            std::cerr << "songc: " << *out << " is the score itself: give the output another name\n";
            return 2;
        }
    }
    if (!cpp_path.empty() && cpp_path == hsc_path) {
        std::cerr << "songc: --cpp and --hsc cannot both be " << cpp_path << "\n";
        return 2;
    }

    std::string text;
    if (!ReadFile(score_path, text)) {
        std::cerr << "songc: cannot read " << score_path << "\n";
        return 2;
    }
    auto parsed = tools::songc::ParseScore(text);
    if (!parsed.score) {
        std::cerr << score_path;
        if (parsed.error.line) std::cerr << ":" << parsed.error.line;
        std::cerr << ": " << parsed.error.message << "\n";
        return 1;
    }
    const auto& score = *parsed.score;
    auto module = tools::songc::BuildModule(score);

    std::string error;
    if (!cpp_path.empty()) {
        auto cpp = tools::songc::ModuleAsCpp(module, score, source_name.empty() ? score_path : source_name);
        if (!WriteFileWhole(cpp_path, cpp, error)) {
            std::cerr << "songc: " << error << "\n";
            return 2;
        }
    }
    if (!hsc_path.empty()) {
        std::string bytes(module.begin(), module.end());
        if (!WriteFileWhole(hsc_path, bytes, error)) {
            std::cerr << "songc: " << error << "\n";
            return 2;
        }
    }
    std::printf("%s: %zu instruments, %zu patterns, %zu order entries, %zu bytes\n", score_path.c_str(),
                score.instruments.size(), score.patterns.size(), score.order.size(), module.size());
    return 0;
}
