#include "tools/intro_tables/texts.h"

#include <optional>
#include <vector>

#include "tools/intro_tables/source_file.h"
#include "tools/intro_tables/source_lines.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

constexpr int TextLines = 36;
constexpr int LineLength = 38;
constexpr int HighestCode = 90;

bool Printable(char c) { return c >= 32 && c <= 126; }

}  // namespace

base::Result<std::string> SignOffSource(const fs::path& path) {
    base::Result<std::vector<std::string>> read = ReadLines(path);
    if (!read) return read.status();
    const std::vector<std::string>& lines = *read;
    std::optional<std::string> text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsCommentOrBlank(lines[i])) continue;
        if (text) return base::Failure(Where(path, i) + ": the sign-off is one line");
        for (char c : lines[i])
            if (!Printable(c) || c == '$')
                return base::Failure(Where(path, i) + ": printable characters only, no \"$\"");
        text = lines[i];
    }
    if (!text) return base::Failure(path.filename().string() + ": no sign-off line");
    return Header("sphereintro/data/sign_off.txt") + "#include \"sphereintro/screen_setup.h\"\n\n" +
           "const char SignOffLine[] = " + Literal(*text + "\r\n$") + ";\n";
}

base::Result<std::string> PageTextSource(const fs::path& path) {
    base::Result<std::vector<std::string>> read = ReadLines(path);
    if (!read) return read.status();
    const std::vector<std::string>& lines = *read;
    std::vector<std::string> text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsCommentOrBlank(lines[i])) continue;
        const std::string& line = lines[i];
        if (line.size() != LineLength + 2 || line.front() != '|' || line.back() != '|')
            return base::Failure(Where(path, i) + ": a text line is 38 characters between two \"|\"");
        std::string body = line.substr(1, LineLength);
        for (char c : body)
            if (!Printable(c) || c > HighestCode || (c >= 'a' && c <= 'z'))
                return base::Failure(Where(path, i) + ": only character codes up to 90 (\"Z\"), no lower case");
        text.push_back(body);
    }
    if (text.size() != TextLines)
        return base::Failure(path.filename().string() + ": expected 36 text lines, found " +
                             std::to_string(text.size()));
    std::string out = Header("sphereintro/data/page_text.txt") + "#include \"sphereintro/text_pages.h\"\n\n" +
                      "// 36 lines of 38 characters, nine lines a page, without separators.\n" +
                      "const char PageText[PageTextSize] = {\n";
    for (size_t i = 0; i < text.size(); ++i) {
        if (i % 9 == 0) out += "    // page " + std::to_string(i / 9 + 1) + "\n";
        out += "    // " + Literal(text[i]) + "\n   ";
        for (char c : text[i]) out += std::string(" '") + (c == '\'' || c == '\\' ? "\\" : "") + c + "',";
        out += "\n";
    }
    out += "};\n\nconst uint16_t PageTextLength = PageTextSize;\n";
    return out;
}

}  // namespace tools
