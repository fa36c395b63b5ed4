// Whether an output file can be made where the user asked for it, checked before
// a run starts so that nothing is half-written.
#pragma once

#include <string>

namespace base {

// Whether `path` can be written: tries what AtomicFile does (follows the links,
// refuses what is not a plain file or a new name, creates the temporary file
// beside the target) and removes what it made; `problem` says why not.
bool CheckOutputPath(const std::string& path, std::string* problem);

}  // namespace base
