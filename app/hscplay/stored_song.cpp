#include "app/hscplay/stored_song.h"

#include <filesystem>
#include <system_error>

namespace app {

// The data folder as seen from the folder of the programs ("../share/bbsads"),
// set by the build from the install layout.
#ifndef BBSADS_DATA_FROM_BIN
#error "the build defines BBSADS_DATA_FROM_BIN"
#endif

std::string StoredSongPath() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "";
    return (program.parent_path() / BBSADS_DATA_FROM_BIN / "song.hsc").lexically_normal().string();
}

}  // namespace app
