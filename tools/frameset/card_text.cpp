#include "tools/frameset/card_text.h"

#include <fstream>
#include <map>
#include <sstream>

namespace tools::frameset {
namespace {

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

struct FieldRule {
    std::string CardText::*member;
    size_t max_cells;
};

const std::map<std::string, FieldRule>& Fields() {
    static const std::map<std::string, FieldRule> fields = {
        {"name", {&CardText::name, FieldCells}},
        {"phone", {&CardText::phone, FieldCells}},
        {"sysop", {&CardText::sysop, 9}},
        {"coder", {&CardText::coder, 7}},
    };
    return fields;
}

// Printable ASCII is the same in code page 437; anything else would need an escape.
bool PrintableAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// The highlight window covers columns 31 to 38: field cells 4 to 10 must hold one
// whole word, with a space before it and after it.
base::Status CheckSweepWord(const std::string& name) {
    std::string padded = name;
    padded.resize(FieldCells, ' ');
    if (padded[3] != ' ' || padded[11] != ' ')
        return base::Failure("the name's second word must start at cell 5 and end at cell 11 (columns 31 to 37)");
    for (int cell = 4; cell <= 10; ++cell)
        if (padded[cell] == ' ') return base::Failure("the name's second word must be 7 letters (columns 31 to 37)");
    return {};
}

}  // namespace

base::Result<CardText> ReadCardText(const std::string& path) {
    std::ifstream in(path);
    if (!in) return base::Failure(path + ": cannot be read");
    CardText card;
    std::map<std::string, int> seen;
    std::string line;
    int number = 0;
    auto fail = [&](int at, const std::string& problem) {
        return base::Failure(path + ":" + std::to_string(at) + ": " + problem);
    };
    while (std::getline(in, line)) {
        ++number;
        std::string content = Trim(line);
        if (content.empty() || content[0] == '#') continue;
        size_t equals = content.find('=');
        if (equals == std::string::npos) return fail(number, "expected KEY = TEXT");
        std::string key = Trim(content.substr(0, equals));
        std::string value = Trim(content.substr(equals + 1));
        auto field = Fields().find(key);
        if (field == Fields().end()) return fail(number, "unknown key \"" + key + "\"");
        if (seen.count(key)) return fail(number, "\"" + key + "\" given twice");
        if (!PrintableAscii(value)) return fail(number, "only printable ASCII fits the card");
        if (value.size() > field->second.max_cells)
            return fail(number, "\"" + key + "\" is " + std::to_string(value.size()) + " cells, at most " +
                                    std::to_string(field->second.max_cells) + " fit");
        if (key == "name") {
            if (base::Status word = CheckSweepWord(value); !word) return fail(number, word.problem());
        }
        card.*(field->second.member) = value;
        seen[key] = number;
    }
    for (const auto& [key, rule] : Fields())
        if (!seen.count(key)) return fail(number, "\"" + key + "\" is missing");
    return card;
}

}  // namespace tools::frameset
