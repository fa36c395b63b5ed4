// Whether an output file can be made where the user asked for it, checked before
// a run starts so that nothing is half-written.
#pragma once

#include <string>

namespace host {

// Whether `path` names a file this process could create or replace; `problem` says why not.
bool CheckOutputPath(const std::string& path, std::string* problem);

}  // namespace host
