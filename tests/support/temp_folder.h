// A fresh folder for one test's files.
#pragma once

#include <string>

// A fresh folder under the test temp folder, removed with its files at the end.
class TempFolder {
public:
    TempFolder();
    // Under `under` when it is a folder (/dev/shm: in memory), else as above.
    explicit TempFolder(const std::string& under);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
