/*
 * Tests, without creating anything, whether a file can be put at a path: an existing target must
 * be a regular file, and its folder must exist and accept new entries. The first test that fails
 * sets the message and ends the check.
 */
#include "hw/host/files/output_path.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace host {

namespace {

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // "a.wav" gives ".", "/a.wav" gives "/" and "out/a.wav" gives "out".
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

bool CheckOutputPath(const std::string& path, std::string* problem) {
    if (path.empty()) {
        *problem = "an empty file name";
        return false;
    }
    struct stat st {};
    // A failed stat is no error here: the target may not exist yet, and a missing folder is caught
    // below.
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            *problem = path + ": is a folder";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            *problem = path + ": is not a plain file";
            return false;
        }
    }
    // Files are written beside their target and renamed into place: the folder must be writable.
    std::string folder = FolderOf(path);
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *problem = path + ": folder " + folder + " does not exist";
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        *problem = path + ": cannot write in folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace host
