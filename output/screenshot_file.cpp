#include "output/screenshot_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "output/png_file.h"

namespace output {

namespace {

// Numbers run to four digits and on past them, up to this many names tried.
constexpr int MaxScreenshotNumber = 99999;

}  // namespace

base::Result<std::string> ClaimScreenshotName(const std::string& folder, const std::string& program) {
    for (int number = 1; number <= MaxScreenshotNumber; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "-%04d.png", number);
        std::string path = (folder.empty() ? "" : folder + "/") + program + name;
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) return base::Failure(path + ": " + std::strerror(errno));
    }
    return base::Failure("no free screenshot name left in " + (folder.empty() ? std::string(".") : folder));
}

base::Result<std::string> SaveScreenshot(const std::string& folder, const std::string& program, int width, int height,
                                         std::span<const uint8_t> rgb) {
    base::Result<std::string> path = ClaimScreenshotName(folder, program);
    if (!path) return path;
    if (base::Status written = WritePng(*path, width, height, rgb); !written) {
        ::unlink(path->c_str());
        return written;
    }
    return path;
}

}  // namespace output
