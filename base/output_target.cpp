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
Status FollowLink(std::string* path) {
    char text[PATH_MAX];
    ssize_t length = ::readlink(path->c_str(), text, sizeof text - 1);
    if (length < 0) return Failure(*path + ": cannot read the link: " + std::strerror(errno));
    std::string to(text, size_t(length));
    *path = to.starts_with('/') ? to : FolderOf(*path) + "/" + to;
    return {};
}

Status RefuseKind(const std::string& path, const struct stat& st) {
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return Failure(path + ": is a folder");
    return Failure(
        path + ": is not a plain file (a device, a FIFO or a socket): outputs are written whole to plain files only");
}

// Which of this process's standard streams `reached` is, or nullptr. A name
// that opens one (/dev/stdout, /dev/fd/1, /proc/self/fd/1, /proc/PID/fd/1, or
// any link to the file the shell redirected it to) would be replaced by the
// output's rename, and what the program then prints would go to a file no name
// reaches any more.
const char* StandardStreamOf(const struct stat& reached) {
    static const char* const Names[] = {"standard input", "standard output", "standard error"};
    for (int fd = 0; fd <= 2; ++fd) {
        struct stat stream {};
        if (::fstat(fd, &stream) == 0 && stream.st_dev == reached.st_dev && stream.st_ino == reached.st_ino)
            return Names[fd];
    }
    return nullptr;
}

}  // namespace

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

Result<OutputTarget> FindOutputTarget(const std::string& path) {
    if (path.empty()) return Failure("an empty file name");
    if (path == "-") return Failure("-: standard output is not written as a file here; name a file");
    // What the name reaches, links followed: /dev/stdout on a pipe is a FIFO here.
    struct stat reached {};
    if (::stat(path.c_str(), &reached) == 0) {
        if (Status kind = RefuseKind(path, reached); !kind) return kind;
        if (const char* stream = StandardStreamOf(reached))
            return Failure(path + ": is this program's " + stream + ": outputs are written whole to files of their own");
    }
    std::string at = path;
    for (int links = 0; links <= MaxLinksFollowed; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) return Failure(at + ": " + std::strerror(errno));
            struct stat folder {};
            std::string folder_path = FolderOf(at);
            if (::stat(folder_path.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
                return Failure(path + ": folder " + folder_path + " does not exist");
            return OutputTarget{at, false, {}};
        }
        if (!S_ISLNK(st.st_mode)) {
            if (Status kind = RefuseKind(path, st); !kind) return kind;
            return OutputTarget{at, true, st};
        }
        if (Status followed = FollowLink(&at); !followed) return followed;
        // The links of /proc/PID/fd name what a process holds open, which may
        // have no name of its own any more: they are not followed as names.
        if (at.starts_with("/proc/"))
            return Failure(path + ": is one of this process's streams: outputs are written whole to plain files only");
    }
    return Failure(path + ": " + std::strerror(ELOOP));
}

Result<OutputIdentity> IdentifyOutput(const std::string& path) {
    Result<OutputTarget> target = FindOutputTarget(path);
    if (!target) return target.status();
    if (target->exists) return OutputIdentity{target->existing.st_dev, target->existing.st_ino, ""};
    struct stat folder {};
    if (::stat(FolderOf(target->path).c_str(), &folder) != 0) return Failure(path + ": " + std::strerror(errno));
    return OutputIdentity{folder.st_dev, folder.st_ino, NameOf(target->path)};
}

}  // namespace base
