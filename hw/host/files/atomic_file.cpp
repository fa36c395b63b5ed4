/*
 * Writes a file under a temporary name beside its target and renames it over the target only in
 * Commit, so a reader of the path finds the old content or the new, not a part. The calls run
 * Open, then Write or WriteAt, then Commit. Abandon, which the destructor and a repeated Open also
 * call, drops whatever was not committed. An open fd_ and a non-empty temp_path_ mark what is
 * still to be closed and unlinked.
 */
#include "hw/host/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

std::string Problem(const std::string& path, const char* what) {
    return path + ": " + what + ": " + std::strerror(errno);
}

// The temporary name lies in the target's folder so that the rename stays on one file system.
std::string TempTemplate(const std::string& path) {
    // "out/a.log" becomes "out/.a.log.partial-XXXXXX"; a path without a slash gives a name in the
    // current folder. mkstemp needs the six X's at the end and replaces them in place.
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".partial-XXXXXX";
}

}  // namespace

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Open(const std::string& path, std::string* error) {
    Abandon();
    path_ = path;
    temp_path_ = TempTemplate(path);
    fd_ = ::mkstemp(temp_path_.data());
    if (fd_ < 0) {
        *error = Problem(path, "cannot create");
        // No file was made, so Abandon must find no name to unlink.
        temp_path_.clear();
        return false;
    }
    // mkstemp makes the file private; give it the permissions a plain create would.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
    return true;
}

bool AtomicFile::Write(std::span<const uint8_t> bytes, std::string* error) {
    const uint8_t* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked: if 6 of 10 are taken, data moves on by 6 and the
        // loop asks for the remaining 4.
        ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            // A signal came before anything was written: the same bytes are tried again.
            if (errno == EINTR) continue;
            *error = Problem(path_, "cannot write");
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

bool AtomicFile::Write(std::string_view text, std::string* error) {
    return Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

// pwrite leaves the file position alone, so bytes already written can be patched and the next
// Write still goes on where the last one ended.
bool AtomicFile::WriteAt(uint64_t offset, std::span<const uint8_t> bytes, std::string* error) {
    const uint8_t* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::pwrite(fd_, data, left, static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) continue;
            *error = Problem(path_, "cannot write");
            return false;
        }
        data += written;
        offset += static_cast<uint64_t>(written);
        left -= static_cast<size_t>(written);
    }
    return true;
}

bool AtomicFile::Commit(std::string* error) {
    if (fd_ < 0) {
        *error = path_ + ": not open";
        return false;
    }
    int fd = fd_;
    // Forgotten before close, so that a failed close is not followed by a second one from Abandon,
    // when the number may already belong to another file.
    fd_ = -1;
    if (::close(fd) != 0) {
        *error = Problem(path_, "cannot write");
        ::unlink(temp_path_.c_str());
        temp_path_.clear();
        return false;
    }
    if (::rename(temp_path_.c_str(), path_.c_str()) != 0) {
        *error = Problem(path_, "cannot replace");
        ::unlink(temp_path_.c_str());
        temp_path_.clear();
        return false;
    }
    // The temporary name is gone after the rename; clearing it leaves the destructor nothing to
    // remove.
    temp_path_.clear();
    return true;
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

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
    AtomicFile file;
    // The chain stops at the first failure, and the destructor of `file` then removes the
    // temporary.
    return file.Open(path, error) && file.Write(bytes, error) && file.Commit(error);
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* error) {
    AtomicFile file;
    return file.Open(path, error) && file.Write(bytes, error) && file.Commit(error);
}

}  // namespace host
