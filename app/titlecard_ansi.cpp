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

bool WriteScreen(int screen, const std::string& path, std::string* error) {
    output::SauceFields sauce;
    sauce.title = BoardName();
    sauce.date = output::SauceDateToday();
    std::string bytes = output::AnsiArtFile(
        std::span<const uint8_t, output::TextScreenBytes>(FrameSet[screen], output::TextScreenBytes), sauce);
    return base::WriteWholeFile(path, bytes, error);
}

}  // namespace

bool WriteCardAnsi(const std::string& path, std::string* error) { return WriteScreen(0, path, error); }

bool CheckAnsiCycleFolder(const std::string& folder, std::string* problem) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return base::CheckOutputPath(folder, problem);  // made by the export
    if (!S_ISDIR(st.st_mode)) {
        *problem = folder + ": is not a folder";
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        *problem = folder + ": cannot write in it: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool WriteCardAnsiCycle(const std::string& folder, std::string* error) {
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        *error = folder + ": " + std::strerror(errno);
        return false;
    }
    for (int screen = 0; screen < FrameCount; ++screen)
        if (!WriteScreen(screen, folder + "/screen-" + std::to_string(screen) + ".ans", error)) return false;
    return true;
}

}  // namespace app
