// An output file that appears whole or not at all: written under a temporary
// name in the target's folder and renamed into place when it is complete, so a
// failed or interrupted run leaves nothing half-written behind.
#pragma once

#include <cstdio>
#include <string>

namespace host {

class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile();  // a file never committed is removed
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the temporary file beside `path`; false with a one-line reason.
    bool Open(const std::string& path, std::string* error);

    // The open temporary file, or null.
    std::FILE* file() const { return file_; }

    // Writes out, closes and renames into place; false with a reason (the
    // temporary file is then removed).
    bool Commit(std::string* error);

    // Closes and removes the temporary file.
    void Discard();

    bool is_open() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string temp_path_;
};

// Whether a file could be written at `path` (tried with a temporary file that is
// removed again); "" when it can, else a one-line reason.
std::string CheckWritable(const std::string& path);

}  // namespace host
