// The title card's stored screens as ANSI art files (--ansi, --ansi-cycle).
#pragma once

#include <string>

namespace app {

// Writes screen 0, the one the show opens with, to `path`; false, with `error` set, if it cannot.
bool WriteCardAnsi(const std::string& path, std::string* error);

// Whether --ansi-cycle can write into `folder` (an existing folder it may write in, or
// a new one in a folder that exists); `problem` says why not.
bool CheckAnsiCycleFolder(const std::string& folder, std::string* problem);

// Writes each of the six screens to `folder`/screen-N.ans (N from 0), making the
// folder if it is missing; false, with `error` set, if it cannot. Each file is whole or
// not there.
bool WriteCardAnsiCycle(const std::string& folder, std::string* error);

}  // namespace app
