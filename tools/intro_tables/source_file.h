// Pieces of a generated C++ source file, and its writing: the header line that
// marks it generated, rows of numbers, string literals, and the atomic write.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "base/status.h"

namespace tools {

// The first line of every generated file, naming what it was made from.
std::string Header(const std::string& source);

// Rows of numbers, `per_row` to a line, indented.
template <typename T>
std::string NumberRows(const std::vector<T>& values, size_t per_row) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i % per_row == 0) text += "   ";
        text += " " + std::to_string(values[i]) + ",";
        if (i % per_row == per_row - 1 || i + 1 == values.size()) text += "\n";
    }
    return text;
}

// A C string literal of printable ASCII, with CR and LF escaped.
std::string Literal(const std::string& text);

// Writes to a temporary file beside `path` and renames it, so a failure leaves
// no half-written file.
base::Status WriteFile(const std::filesystem::path& path, const std::string& text);

}  // namespace tools
