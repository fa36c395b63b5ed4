// Whether the output files a user names can be made, checked before a run
// starts so that nothing is half-written.
#pragma once

#include <string>
#include <vector>

#include "base/status.h"

namespace base {

// Whether `path` can be written: tries what AtomicFile does (follows the links,
// refuses what is not a plain file or a new name, creates the temporary file
// beside the target) and removes what it made.
Status CheckOutputPath(const std::string& path);

// Whether the outputs among `paths` (empty ones skipped) would overwrite each
// other or the file `input` that the run reads, by any spelling of their names
// (a link and its target, hard links, "x" and "./x").
Status CheckDistinctOutputs(const std::vector<std::string>& paths, const std::string& input = "");

}  // namespace base
