// The stored song as an installed module file: hscplay plays it when it is given
// no file. It lies in the data folder of the installation the program runs from,
// found from the program's own place, so a tree installed under any prefix (and
// the build tree, which is laid out the same way) plays its own copy.
#pragma once

#include <string>

namespace app {

// The file's path, or "" where the program cannot tell where it is (no /proc).
std::string StoredSongPath();

}  // namespace app
