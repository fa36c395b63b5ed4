// The title card's stored screens as ANSI art files (--ansi, --ansi-cycle).
#pragma once

#include <string>

namespace host {

// Writes screen 0, the one the show opens with, to `path`; "" or the problem.
std::string WriteCardAnsi(const std::string& path);

// Whether --ansi-cycle can write into `folder` (an existing folder it may write in, or
// a new one in a folder that exists); `problem` says why not.
bool CheckAnsiCycleFolder(const std::string& folder, std::string* problem);

// Writes each of the six screens to `folder`/screen-N.ans (N from 0), making the
// folder if it is missing; "" or the problem. Each file is whole or not there.
std::string WriteCardAnsiCycle(const std::string& folder);

}  // namespace host
