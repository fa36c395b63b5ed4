#include "base/output_target.h"

#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstring>

namespace base {

namespace {

// As many links as the kernel follows in one path before it gives up (ELOOP).
constexpr int MaxLinksFollowed = 40;

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The text of the link at `path`, read relative to the link's own folder.
bool FollowLink(std::string* path, std::string* error) {
    char text[PATH_MAX];
    ssize_t length = ::readlink(path->c_str(), text, sizeof text - 1);
    if (length < 0) {
        *error = *path + ": cannot read the link: " + std::strerror(errno);
        return false;
    }
    std::string to(text, size_t(length));
    *path = to.starts_with('/') ? to : FolderOf(*path) + "/" + to;
    return true;
}

bool RefuseKind(const std::string& path, const struct stat& st, std::string* error) {
    if (S_ISREG(st.st_mode)) return true;
    *error = S_ISDIR(st.st_mode) ? path + ": is a folder"
                                 : path +
                                       ": is not a plain file (a device, a FIFO or a socket): outputs are written "
                                       "whole to plain files only";
    return false;
}

}  // namespace

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool FindOutputTarget(const std::string& path, OutputTarget* target, std::string* error) {
    if (path.empty()) {
        *error = "an empty file name";
        return false;
    }
    if (path == "-") {
        *error = "-: standard output is not written as a file here; name a file";
        return false;
    }
    // What the name reaches, links followed: /dev/stdout on a pipe is a FIFO here.
    struct stat reached {};
    if (::stat(path.c_str(), &reached) == 0 && !RefuseKind(path, reached, error)) return false;
    std::string at = path;
    for (int links = 0; links <= MaxLinksFollowed; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                *error = at + ": " + std::strerror(errno);
                return false;
            }
            struct stat folder {};
            std::string folder_path = FolderOf(at);
            if (::stat(folder_path.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
                *error = path + ": folder " + folder_path + " does not exist";
                return false;
            }
            *target = {at, false, {}};
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (!RefuseKind(path, st, error)) return false;
            *target = {at, true, st};
            return true;
        }
        if (!FollowLink(&at, error)) return false;
        // /dev/stdout, /dev/fd/N: a stream this process holds, even when it is a file.
        if (at.starts_with("/proc/")) {
            *error = path + ": is one of this process's streams: outputs are written whole to plain files only";
            return false;
        }
    }
    *error = path + ": " + std::strerror(ELOOP);
    return false;
}

bool IdentifyOutput(const std::string& path, OutputIdentity* identity, std::string* error) {
    OutputTarget target;
    if (!FindOutputTarget(path, &target, error)) return false;
    if (target.exists) {
        *identity = {target.existing.st_dev, target.existing.st_ino, ""};
        return true;
    }
    struct stat folder {};
    if (::stat(FolderOf(target.path).c_str(), &folder) != 0) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    *identity = {folder.st_dev, folder.st_ino, NameOf(target.path)};
    return true;
}

}  // namespace base
