// Runs the titlecard program as a user would, in a fresh folder, and reads what it left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RunResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

class TitlecardRun {
public:
    TitlecardRun();   // a new empty folder for the run's files
    ~TitlecardRun();  // removes it

    // Runs build/bin/titlecard with `arguments` (already quoted where needed) in the
    // folder, under `env` with `environment` when that is given.
    RunResult Run(const std::string& arguments, const std::string& environment = "");

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    bool Exists(const std::string& name) const;
    std::vector<uint8_t> Read(const std::string& name) const;
    // The names of everything in the folder.
    std::vector<std::string> Files() const;

private:
    std::string folder_;
};
