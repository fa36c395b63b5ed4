#include "dist/man/man_page.h"

#include <cctype>
#include <regex>
#include <sstream>

namespace dist {

namespace {

// Roff source lines are kept to 80 bytes; the text is filled when it is shown.
constexpr size_t LineBytes = 80;

// Roff text broken at spaces into lines of at most LineBytes (a word longer than
// that stands alone), each ending in a newline.
std::string Filled(const std::string& roff) {
    std::string lines, line;
    std::istringstream words(roff);
    for (std::string word; words >> word;) {
        if (!line.empty() && line.size() + 1 + word.size() > LineBytes) {
            lines += line + "\n";
            line.clear();
        }
        // A line that starts with a dot or a quote would be a request.
        if (line.empty() && (word.front() == '.' || word.front() == '\'')) word.insert(0, "\\&");
        line += (line.empty() ? "" : " ") + word;
    }
    return line.empty() ? lines : lines + line + "\n";
}

std::string Bold(const std::string& text) { return "\\fB" + RoffText(text) + "\\fR"; }
std::string Italic(const std::string& text) { return "\\fI" + RoffText(text) + "\\fR"; }

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + Bold(item);
    return text;
}

std::string Synopsis(const std::vector<OptionFacts>& options, const PageFacts& facts) {
    std::string text = ".B " + facts.program + "\n[\\fIoptions\\fR]\n";
    for (const OptionFacts& option : options) {
        if (!option.positional) continue;
        text += option.required ? Italic(option.long_name) + "\n" : "[" + Italic(option.long_name) + "]\n";
    }
    return text;
}

// "-h, --help" in bold, its value in italics.
std::string OptionHead(const OptionFacts& option) {
    if (option.positional) return Italic(option.names);
    std::string head;
    std::istringstream names(option.names);
    for (std::string name; std::getline(names, name, ',');) {
        if (name.front() == ' ') name.erase(0, 1);
        head += (head.empty() ? "" : ", ") + Bold(name);
    }
    if (!option.value_name.empty()) head += " " + Italic(option.value_name);
    return head;
}

std::string OptionBody(const OptionFacts& option) {
    std::string body = RoffText(option.description) + ".";
    if (!option.choices.empty()) {
        body += " " + Italic(option.value_name) + " is one of";
        for (size_t i = 0; i < option.choices.size(); ++i)
            body += (i == 0 ? " " : i + 1 == option.choices.size() ? " or " : ", ") + RoffText(option.choices[i]);
        body += ".";
    }
    if (option.repeatable && option.description.find("repeatable") == std::string::npos)
        body += " It may be given more than once.";
    if (!option.needs.empty()) body += " It needs " + Joined(option.needs) + ".";
    if (!option.excludes.empty()) body += " It cannot go with " + Joined(option.excludes) + ".";
    return Filled(body);
}

std::string Options(const std::vector<OptionFacts>& options) {
    std::string text;
    // The operands first, then the options as --help lists them.
    for (bool positional : {true, false})
        for (const OptionFacts& option : options)
            if (option.positional == positional) text += ".TP\n" + OptionHead(option) + "\n" + OptionBody(option);
    return text;
}

}  // namespace

std::string RoffText(const std::string& text) {
    std::string roff;
    bool word_start = true;
    bool in_option = false;  // a word that starts with a dash: an option's name, every dash a minus
    for (char c : text) {
        const bool word_char = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        in_option = c == '-' ? in_option || word_start : in_option && word_char;
        if (c == '\\')
            roff += "\\e";
        else if (c == '-' && in_option)
            roff += "\\-";
        else
            roff += c;
        word_start = !word_char && c != '.';
    }
    if (!roff.empty() && (roff.front() == '.' || roff.front() == '\'')) roff.insert(0, "\\&");
    return roff;
}

std::string ManPage(const std::string& source, const std::vector<OptionFacts>& options, const PageFacts& facts,
                    std::string* problem) {
    const std::pair<std::string, std::string> values[] = {
        {"SYNOPSIS", Synopsis(options, facts)},
        {"OPTIONS", Options(options)},
        {"VERSION", facts.version},
        {"DATE", facts.date},
        {"DATADIR", facts.data_dir},
    };
    static const std::regex marker("@([A-Z]+)@");
    std::string page;
    auto from = source.cbegin();
    for (std::sregex_iterator it(source.begin(), source.end(), marker), end; it != end; ++it) {
        const std::smatch& match = *it;
        page.append(from, match[0].first);
        from = match[0].second;
        std::string value;
        bool known = false;
        for (const auto& [name, text] : values)
            if (match[1] == name) value = text, known = true;
        if (!known) {
            *problem = "unknown marker " + match[0].str();
            return "";
        }
        // The generated blocks stand on lines of their own and end in a newline.
        if (!value.empty() && value.back() == '\n' && from != source.cend() && *from == '\n') ++from;
        page += value;
    }
    page.append(from, source.cend());
    return page;
}

}  // namespace dist
