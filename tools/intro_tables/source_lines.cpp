#include "tools/intro_tables/source_lines.h"

#include <fstream>

namespace tools {

namespace fs = std::filesystem;

base::Result<std::vector<std::string>> ReadLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return base::Failure("cannot read " + path.string());
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool IsCommentOrBlank(const std::string& line) {
    size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}

std::string Where(const fs::path& path, size_t index) {
    return path.filename().string() + ":" + std::to_string(index + 1);
}

}  // namespace tools
