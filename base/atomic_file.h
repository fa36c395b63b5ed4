// Output files that appear whole or not at all: the bytes go to a temporary file
// beside the target, which is renamed over the target only once it is complete
// and on the disk. A run that fails or is cut short leaves no half-written file
// behind, and a machine that loses power keeps the old file or the new one.
// A name that is a symbolic link writes the file it names (output_target.h); a
// file that is replaced keeps its mode and, for root, its owner; a new file gets
// the mode a plain create would (0666 less the umask).
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/status.h"

namespace base {

class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();  // abandons the file unless Commit succeeded

    // Creates the temporary file for `path`.
    Status Open(const std::string& path);
    // Appends bytes.
    Status Write(std::span<const uint8_t> bytes);
    Status Write(std::string_view text);
    // Overwrites bytes already written, from `offset` on (a header whose sizes are
    // known only at the end).
    Status WriteAt(uint64_t offset, std::span<const uint8_t> bytes);
    // Flushes to the disk, closes and renames the file into place, then flushes
    // the folder so that the rename lasts too.
    Status Commit();
    // Commits the file, unless `writes` (the first of its writes that failed)
    // says one did: then the file is abandoned and that failure returned.
    Status CommitAfter(const Status& writes);
    // Removes the temporary file; the target is left as it was.
    void Abandon();

    bool is_open() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    // The temporary file, for a writer that opens it by its name (an encoder run as
    // a program of its own, which may seek and read back what it wrote); Commit
    // then puts it in place like any other.
    const std::string& temp_path() const { return temp_path_; }

private:
    Status CreateTemporary(const std::string& target);
    Status KeepModeAndOwner(const struct stat& existing);

    int fd_ = -1;
    std::string path_;         // as the user named it, for messages
    std::string target_path_;  // the file replaced: links followed
    std::string temp_path_;
};

// Writes `bytes` as the whole of `path` through an AtomicFile: the file is
// replaced whole or left as it was.
Status WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);
Status WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace base
