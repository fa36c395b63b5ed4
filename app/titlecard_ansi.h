// The title card's stored screens as ANSI art files (--ansi, --ansi-cycle).
#pragma once

#include <string>

#include "base/status.h"

namespace app {

// Writes screen 0, the one the show opens with, to `path`.
base::Status WriteCardAnsi(const std::string& path);

// Whether --ansi-cycle can write into `folder` (an existing folder it may write in, or
// a new one in a folder that exists).
base::Status CheckAnsiCycleFolder(const std::string& folder);

// Writes each of the six screens to `folder`/screen-N.ans (N from 0), making the
// folder if it is missing. Each file is whole or not there.
base::Status WriteCardAnsiCycle(const std::string& folder);

}  // namespace app
