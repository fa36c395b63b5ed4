#include "app/titlecard_ansi.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>

#include "base/atomic_file.h"
#include "base/output_path.h"
#include "output/ansi_art.h"
#include "titlecard/frame_set.h"

namespace app {

namespace {

constexpr int RowBytes = 160;
// The board's name: row 3, the 17 cells of the field between the ornaments.
constexpr int NameRow = 3;
constexpr int NameColumn = 27;
constexpr int NameCells = 17;

std::string BoardName() {
    std::string name;
    for (int cell = 0; cell < NameCells; ++cell)
        name += char(FrameSet[0][NameRow * RowBytes + (NameColumn + cell) * 2]);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    return name;
}

base::Status WriteScreen(int screen, const std::string& path) {
    output::SauceFields sauce;
    sauce.title = BoardName();
    sauce.date = output::SauceDateToday();
    std::string bytes = output::AnsiArtFile(
        std::span<const uint8_t, output::TextScreenBytes>(FrameSet[screen], output::TextScreenBytes), sauce);
    return base::WriteWholeFile(path, bytes);
}

}  // namespace

base::Status WriteCardAnsi(const std::string& path) { return WriteScreen(0, path); }

base::Status CheckAnsiCycleFolder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return base::CheckOutputPath(folder);  // made by the export
    if (!S_ISDIR(st.st_mode)) return base::Failure(folder + ": is not a folder");
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return base::Failure(folder + ": cannot write in it: " + std::strerror(errno));
    return {};
}

base::Status WriteCardAnsiCycle(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        return base::Failure(folder + ": " + std::strerror(errno));
    for (int screen = 0; screen < FrameCount; ++screen) {
        base::Status written = WriteScreen(screen, folder + "/screen-" + std::to_string(screen) + ".ans");
        if (!written) return written;
    }
    return {};
}

}  // namespace app
