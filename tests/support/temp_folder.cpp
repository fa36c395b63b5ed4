#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <filesystem>

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path().string()) {}

TempFolder::TempFolder(const std::string& under) {
    std::error_code ignored;
    std::string folder =
        std::filesystem::is_directory(under, ignored) ? under : std::filesystem::temp_directory_path().string();
    std::string base = folder + "/test_XXXXXX";
    path_ = mkdtemp(base.data()) ? base : std::string();
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) {
        // A test may have taken the rights away to make the folder unwritable.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
}
