// Each installed program's command line, declared by the program's own option
// code: the options, their value names, descriptions and relations are exactly
// what its --help shows, so the man pages and completions made from them cannot
// drift from the programs.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace dist {

// Declares the options of the program `name` (sphereintro, titlecard, hscplay) on
// `app`; false for a name that is not one of them.
bool DeclareProgramOptions(const std::string& name, CLI::App& app);

// The options as a user writes them, in --help's order (-h,--help and --version
// first, then each program's own).
struct OptionFacts {
    std::string names;       // "-h, --help" or "--frames"; a positional's name ("FILE")
    std::string long_name;   // "--frames"; a positional's name
    std::string value_name;  // "N", "F:PATH"; "" for a flag
    std::string description;
    std::vector<std::string> choices;   // the values it takes, where a list says them
    std::vector<std::string> excludes;  // options it cannot go with
    std::vector<std::string> needs;     // options it needs
    bool positional = false;
    bool required = false;
    bool repeatable = false;
};

std::vector<OptionFacts> OptionsOf(const CLI::App& app);

}  // namespace dist
