/*
 * Writes a file under a temporary name and renames it over the target only on Commit, so a reader
 * of the target never sees it half written. A non-null `file_` means a temporary file exists: Open
 * sets it, and Commit or Discard clears it. The destructor discards whatever was not committed.
 */
#include "hw/host/present/staged_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {
// Reads errno, so call it before any cleanup that could change it.
std::string Reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// The permissions a plainly created file gets: 0666 less the umask.
mode_t CreatedFileMode() {
    // The umask can only be read by setting it, hence the immediate restore. A umask of 022 gives
    // 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
}  // namespace

StagedFile::~StagedFile() { Discard(); }

bool StagedFile::Open(const std::string& path, std::string* error) {
    Discard();
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        *error = "cannot write " + path + ": it is a directory";
        return false;
    }
    // Being in the target's own directory keeps the rename within one file system.
    std::string temp = path + ".partial-XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        *error = Reason("cannot write", path);
        return false;
    }
    // mkstemp creates the file readable and writable by its owner alone.
    fchmod(fd, CreatedFileMode());
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
        *error = Reason("cannot write", path);
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    path_ = path;
    temp_path_ = temp;
    return true;
}

bool StagedFile::Commit(std::string* error) {
    if (file_ == nullptr) {
        *error = "cannot write " + path_ + ": not open";
        return false;
    }
    bool written = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    // Saved because fclose may overwrite the errno of the failed flush.
    int failure = errno;
    if (std::fclose(file_) != 0 && written) {
        written = false;
        failure = errno;
    }
    // The stream is gone even if fclose failed, so Discard must not close it again.
    file_ = nullptr;
    if (!written) {
        errno = failure;
        *error = Reason("cannot write", path_);
        unlink(temp_path_.c_str());
        return false;
    }
    if (std::rename(temp_path_.c_str(), path_.c_str()) != 0) {
        *error = Reason("cannot put in place", path_);
        unlink(temp_path_.c_str());
        return false;
    }
    return true;
}

void StagedFile::Discard() {
    if (file_ == nullptr) return;
    std::fclose(file_);
    file_ = nullptr;
    unlink(temp_path_.c_str());
}

std::string CheckWritable(const std::string& path) {
    // The probe creates and removes only a temporary file, so an existing target keeps its
    // contents.
    StagedFile probe;
    std::string error;
    if (!probe.Open(path, &error)) return error;
    probe.Discard();
    return "";
}

}  // namespace host
