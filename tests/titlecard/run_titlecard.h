// Runs the titlecard program as a user would, in a fresh folder, and reads what it left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

class TitlecardRun {
public:
    // Runs build/bin/titlecard with `arguments` (words separated by spaces) in the
    // folder, with `env_changes` to this process's environment.
    RunResult Run(const std::string& arguments, const std::vector<std::string>& env_changes = {});

    std::string Path(const std::string& name) const { return folder_ / name; }
    bool Exists(const std::string& name) const;
    std::vector<uint8_t> Read(const std::string& name) const;
    // The names of everything in the folder.
    std::vector<std::string> Files() const;

private:
    TempFolder folder_;  // a new empty folder for the run's files, removed at the end
};
