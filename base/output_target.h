// Where an output file named by the user really goes. A name that is a symbolic
// link writes the file the link names (a dangling link creates it); the name must
// end at a plain file or at a new name in an existing folder. Devices, FIFOs,
// sockets, folders and "-" are refused: outputs are written whole beside their
// target and renamed onto it, which only a plain file allows. So is any name of
// the files this process's standard streams are (/dev/fd/1 when stdout is
// redirected to a file): the rename would cut the stream off from its name.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "base/status.h"

namespace base {

struct OutputTarget {
    std::string path;  // the name given, its links followed
    bool exists = false;
    struct stat existing {};  // when it exists: the mode and owner the new file keeps
};

// Follows `path` to the file it names; a failure if that is not a plain file or
// a new name in an existing folder.
Result<OutputTarget> FindOutputTarget(const std::string& path);

// Which file an output replaces: the device and inode of an existing file, or of
// the folder for a new name, with the name. Two outputs with equal identities
// would overwrite each other.
struct OutputIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string new_name;  // empty when the file exists
    bool operator==(const OutputIdentity&) const = default;
};

Result<OutputIdentity> IdentifyOutput(const std::string& path);

// The folder part of `path` ("." for a bare name, "/" for the root's files).
std::string FolderOf(const std::string& path);

}  // namespace base
