#include "dist/man/program_options.h"

#include <algorithm>
#include <functional>
#include <regex>

#include "app/hscplay/hscplay_options.h"
#include "app/sphereintro_options.h"
#include "app/titlecard_options.h"

namespace dist {

namespace {

// A program's parse, handed --help: it declares every option, then stops.
using Declare = std::function<void(CLI::App&, int, char**)>;

struct Program {
    const char* name;
    Declare declare;
};

const Program Programs[] = {
    {"sphereintro",
     [](CLI::App& app, int argc, char** argv) {
         static app::ShowRun run;
         (void)app::ParseIntroOptions(app, run, argc, argv);
     }},
    {"titlecard",
     [](CLI::App& app, int argc, char** argv) {
         static app::TitleCardOptions options;
         (void)app::ParseTitleCardOptions(app, options, argc, argv);
     }},
    {"hscplay",
     [](CLI::App& app, int argc, char** argv) {
         static app::HscplayCommandLine line;
         (void)app::ParseHscplayCommandLine(app, argc, argv, &line);
     }},
};

std::vector<std::string> NamesOf(const std::set<CLI::Option*>& options) {
    std::vector<std::string> names;
    for (const CLI::Option* option : options) names.push_back(option->get_name());
    std::sort(names.begin(), names.end());
    return names;
}

// CLI11 shows a list's values after the value's name: "HZ:{44100,48000,49716}".
void SplitChoices(const std::string& type_name, OptionFacts* facts) {
    static const std::regex with_choices(R"((.*):\{([^}]*)\})");
    std::smatch match;
    if (!std::regex_match(type_name, match, with_choices)) {
        facts->value_name = type_name;
        return;
    }
    facts->value_name = match[1];
    std::string list = match[2];
    for (size_t start = 0; start <= list.size();) {
        size_t comma = std::min(list.find(',', start), list.size());
        facts->choices.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace

bool DeclareProgramOptions(const std::string& name, CLI::App& app) {
    for (const Program& program : Programs) {
        if (name != program.name) continue;
        std::string argv0 = name, help = "--help";
        char* argv[] = {argv0.data(), help.data(), nullptr};
        program.declare(app, 2, argv);
        return true;
    }
    return false;
}

std::vector<OptionFacts> OptionsOf(const CLI::App& app) {
    std::vector<OptionFacts> all;
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_group().empty()) continue;  // hidden
        OptionFacts facts;
        facts.positional = !option->nonpositional();
        facts.long_name = facts.positional ? option->get_name(true) : option->get_name();
        for (const std::string& name : option->get_snames()) facts.names += (facts.names.empty() ? "-" : ", -") + name;
        for (const std::string& name : option->get_lnames())
            facts.names += (facts.names.empty() ? "--" : ", --") + name;
        if (facts.positional) facts.names = facts.long_name;
        if (option->get_type_size_max() > 0) SplitChoices(option->get_type_name(), &facts);
        if (facts.positional) facts.value_name = "";
        facts.description = option->get_description();
        facts.excludes = NamesOf(option->get_excludes());
        facts.needs = NamesOf(option->get_needs());
        facts.required = option->get_required();
        facts.repeatable = option->get_items_expected_max() > 1;
        all.push_back(facts);
    }
    return all;
}

}  // namespace dist
