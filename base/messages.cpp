#include "base/messages.h"

#include <cstdio>

namespace base {

namespace {

std::string& Name() {
    static std::string name = program_invocation_short_name;
    return name;
}

}  // namespace

void SetProgramName(std::string_view name) { Name() = name; }

const std::string& ProgramName() { return Name(); }

void PrintMessage(std::string_view line) {
    std::string text = Name() + ": " + OneLine(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

std::string OneLine(std::string_view text) {
    std::string line;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            line += c;
            continue;
        }
        static constexpr char Hex[] = "0123456789ABCDEF";
        const auto code = static_cast<unsigned char>(c);
        line += {'\\', 'x', Hex[code >> 4], Hex[code & 0x0F]};
    }
    return line;
}

}  // namespace base
