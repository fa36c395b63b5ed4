// Shell completions made from a program's options: bash (for bash-completion,
// which loads share/bash-completion/completions/NAME on first use) and zsh (a
// #compdef function for _arguments).
#pragma once

#include <string>
#include <vector>

#include "dist/man/program_options.h"

namespace dist {

std::string BashCompletion(const std::string& program, const std::vector<OptionFacts>& options);
std::string ZshCompletion(const std::string& program, const std::vector<OptionFacts>& options);

}  // namespace dist
