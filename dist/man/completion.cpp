#include "dist/man/completion.h"

namespace dist {

namespace {

// What an option's value is, as far as completing it goes, from its value's name.
enum class ValueKind { None, Choice, File, Folder, FrameFile, Other };

ValueKind KindOf(const OptionFacts& option) {
    const std::string& value = option.value_name;
    if (option.positional) return ValueKind::File;
    if (value.empty()) return ValueKind::None;
    if (!option.choices.empty()) return ValueKind::Choice;
    if (value.rfind("F:", 0) == 0) return ValueKind::FrameFile;
    if (value == "DIR") return ValueKind::Folder;
    if (value.find("PATH") != std::string::npos || value.rfind("FILE", 0) == 0) return ValueKind::File;
    return ValueKind::Other;  // a number or a name: nothing to offer
}

std::string Words(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// The names of the options whose value is of `kind`, as a case pattern: "--a|--b".
std::string CasePattern(const std::vector<OptionFacts>& options, ValueKind kind) {
    std::string pattern;
    for (const OptionFacts& option : options)
        if (!option.positional && KindOf(option) == kind) pattern += (pattern.empty() ? "" : "|") + option.long_name;
    return pattern;
}

std::string BashCase(const std::string& pattern, const std::string& action) {
    if (pattern.empty()) return "";
    return "        " + pattern + ")\n" + action + "            return\n            ;;\n";
}

// Single-quoted for the shell.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Text in an argument of zsh's _arguments, with its `special` characters escaped: the
// brackets in a description, the colons in a value's message.
std::string ZshEscaped(const std::string& text, const std::string& special) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\' || special.find(c) != std::string::npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string ZshAction(const OptionFacts& option) {
    switch (KindOf(option)) {
        case ValueKind::Choice:
            return "(" + Words(option.choices) + ")";
        case ValueKind::File:
            return "_files";
        case ValueKind::Folder:
            return "_files -/";
        default:
            return " ";
    }
}

std::string ZshArgument(const OptionFacts& option) {
    const std::string message =
        ":" + ZshEscaped(option.positional ? option.long_name : option.value_name, ":") + ":" + ZshAction(option);
    if (option.positional) return Quoted((option.required ? "" : ":") + message);
    std::string excluded;
    if (option.long_name == "--help" || option.long_name == "--version")
        excluded = "(- *)";
    else if (!option.excludes.empty())
        excluded = "(" + Words(option.excludes) + ")";
    std::string names = option.long_name;
    if (option.names.rfind("-h, ", 0) == 0) names = "{-h,--help}";
    std::string argument = (option.repeatable ? "*" : "") + names + (option.value_name.empty() ? "" : "=") + "[" +
                       ZshEscaped(option.description, "[]") + "]";
    if (!option.value_name.empty()) argument += message;
    return names.front() == '{' ? Quoted(excluded) + names + Quoted(argument.substr(names.size()))
                                : Quoted(excluded + argument);
}

}  // namespace

std::string BashCompletion(const std::string& program, const std::vector<OptionFacts>& options) {
    std::vector<std::string> names;
    bool operand = false;
    for (const OptionFacts& option : options) {
        if (option.positional)
            operand = true;
        else
            names.push_back(option.long_name);
    }
    std::string cases;
    cases += BashCase(CasePattern(options, ValueKind::File), "            _filedir\n");
    cases += BashCase(CasePattern(options, ValueKind::Folder), "            _filedir -d\n");
    // F:PATH: a frame number, a colon, a file name.
    cases += BashCase(CasePattern(options, ValueKind::FrameFile),
                      "            if [[ $cur == *:* ]]; then\n"
                      "                local whole=$cur frame=${cur%%:*}\n"
                      "                cur=${cur#*:}\n"
                      "                _filedir\n"
                      "                COMPREPLY=(\"${COMPREPLY[@]/#/$frame:}\")\n"
                      "                __ltrim_colon_completions \"$whole\"\n"
                      "            fi\n");
    for (const OptionFacts& option : options)
        if (KindOf(option) == ValueKind::Choice)
            cases += BashCase(option.long_name,
                              "            COMPREPLY=($(compgen -W '" + Words(option.choices) + "' -- \"$cur\"))\n");
    cases += BashCase(CasePattern(options, ValueKind::Other), "");
    const std::string function = "_" + program;
    return "# bash completion for " + program + ", made by the build from the program's options\n" + function +
           "()\n{\n    local cur prev words cword\n    _init_completion -n : || return\n\n    case $prev in\n" + cases +
           "    esac\n\n    if [[ $cur == -* ]]; then\n        COMPREPLY=($(compgen -W '" + Words(names) +
           "' -- \"$cur\"))\n        return\n    fi\n" + (operand ? "    _filedir\n" : "") + "} &&\n    complete -F " +
           function + " " + program + "\n";
}

std::string ZshCompletion(const std::string& program, const std::vector<OptionFacts>& options) {
    std::string text = "#compdef " + program + "\n# zsh completion for " + program +
                       ", made by the build from the program's options\n_arguments -s -S";
    for (const OptionFacts& option : options) text += " \\\n  " + ZshArgument(option);
    return text + "\n";
}

}  // namespace dist
