#include "run_titlecard.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TitlecardRun::TitlecardRun() {
    std::string pattern = testing::TempDir() + "/titlecard_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    folder_ = mkdtemp(name.data());
}

TitlecardRun::~TitlecardRun() { std::filesystem::remove_all(folder_); }

RunResult TitlecardRun::Run(const std::string& arguments, const std::string& environment) {
    std::string out = folder_ + "/.stdout", err = folder_ + "/.stderr";
    std::string command = "cd '" + folder_ + "' && " +
                          (environment.empty() ? "" : "env " + environment + " ") + "'" TITLECARD_BIN "' " + arguments + " >'" + out + "' 2>'" + err + "'";
    int status = std::system(command.c_str());
    RunResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = Slurp(out);
    result.err = Slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}

bool TitlecardRun::Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

std::vector<uint8_t> TitlecardRun::Read(const std::string& name) const {
    std::string bytes = Slurp(Path(name));
    return {bytes.begin(), bytes.end()};
}

std::vector<std::string> TitlecardRun::Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    return names;
}
