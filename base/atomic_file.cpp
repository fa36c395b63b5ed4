#include "base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "base/output_target.h"

namespace base {

namespace {

constexpr char TempMarker[] = ".partial-";
constexpr int TempSuffixLength = 6;
constexpr int TempNameAttempts = 100;

Status Problem(const std::string& path, const char* what) {
    return Failure(path + ": " + what + ": " + std::strerror(errno));
}

// The temporary name lies in the target's folder so that the rename stays on one file system.
std::string TempName(const std::string& target, std::mt19937& random) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = folder + "." + name + TempMarker;
    for (int i = 0; i < TempSuffixLength; ++i) temp += Letters[random() % (sizeof Letters - 1)];
    return temp;
}

// Writes the data and the file's size to the disk: what a rename then puts in
// place survives a power cut.
bool SyncFolder(const std::string& path) {
    int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems do not sync folders
    ::close(fd);
    return synced;
}

}  // namespace

AtomicFile::~AtomicFile() { Abandon(); }

// O_EXCL with mode 0666: the kernel applies the umask, as it does to any new
// file, without this process changing its umask (which every thread shares).
Status AtomicFile::CreateTemporary(const std::string& target) {
    static std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < TempNameAttempts; ++attempt) {
        temp_path_ = TempName(target, random);
        fd_ = ::open(temp_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) return {};
        if (errno != EEXIST) break;
    }
    temp_path_.clear();
    if (errno == ENAMETOOLONG)
        return Failure(path_ + ": name too long for the temporary file written beside it (.NAME" + TempMarker +
                       "XXXXXX): give a shorter name");
    return Problem(path_, "cannot create");
}

// The owner first: changing it clears the set-user-ID and set-group-ID bits,
// which the mode then puts back.
Status AtomicFile::KeepModeAndOwner(const struct stat& existing) {
    if (::geteuid() == 0 && ::fchown(fd_, existing.st_uid, existing.st_gid) != 0)
        return Problem(path_, "cannot keep the file's owner");
    if (::fchmod(fd_, existing.st_mode & 07777) != 0) return Problem(path_, "cannot keep the file's mode");
    return {};
}

Status AtomicFile::Open(const std::string& path) {
    Abandon();
    path_ = path;
    Result<OutputTarget> target = FindOutputTarget(path);
    if (!target) return target.status();
    target_path_ = target->path;
    if (Status created = CreateTemporary(target_path_); !created) return created;
    if (target->exists) {
        if (Status kept = KeepModeAndOwner(target->existing); !kept) {
            Abandon();
            return kept;
        }
    }
    return {};
}

Status AtomicFile::Write(std::span<const uint8_t> bytes) {
    const uint8_t* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return Problem(path_, "cannot write");
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return {};
}

Status AtomicFile::Write(std::string_view text) {
    return Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Status AtomicFile::WriteAt(uint64_t offset, std::span<const uint8_t> bytes) {
    const uint8_t* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::pwrite(fd_, data, left, static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) continue;
            return Problem(path_, "cannot write");
        }
        data += written;
        offset += static_cast<uint64_t>(written);
        left -= static_cast<size_t>(written);
    }
    return {};
}

Status AtomicFile::Commit() {
    if (fd_ < 0) return Failure(path_ + ": not open");
    auto abandon = [this](const char* what) {
        Status failure = Problem(path_, what);
        Abandon();
        return failure;
    };
    if (::fsync(fd_) != 0) return abandon("cannot write");
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return abandon("cannot write");
    if (::rename(temp_path_.c_str(), target_path_.c_str()) != 0) return abandon("cannot replace");
    temp_path_.clear();
    if (!SyncFolder(target_path_)) return Problem(path_, "written, but its folder cannot be synced");
    return {};
}

Status AtomicFile::CommitAfter(const Status& writes) {
    if (writes.ok()) return Commit();
    Abandon();
    return writes;
}

void AtomicFile::Abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_path_.empty()) {
        ::unlink(temp_path_.c_str());
        temp_path_.clear();
    }
}

Status WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
    AtomicFile file;
    if (Status opened = file.Open(path); !opened) return opened;
    if (Status written = file.Write(bytes); !written) return written;
    return file.Commit();
}

Status WriteWholeFile(const std::string& path, std::string_view bytes) {
    return WriteWholeFile(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace base
