#include "run_titlecard.h"

#include "tests/support/files.h"

RunResult TitlecardRun::Run(const std::string& arguments, const std::vector<std::string>& env_changes) {
    return RunProgram(TITLECARD_BIN, SplitArguments(arguments), env_changes, folder_.path());
}

bool TitlecardRun::Exists(const std::string& name) const { return FileExists(Path(name)); }

std::vector<uint8_t> TitlecardRun::Read(const std::string& name) const {
    std::string bytes = ReadFile(Path(name));
    return {bytes.begin(), bytes.end()};
}

std::vector<std::string> TitlecardRun::Files() const { return ListFolder(folder_.path()); }
