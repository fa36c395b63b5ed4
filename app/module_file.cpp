#include "app/module_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "hw/fm/hsc_player.h"

namespace app {

namespace {
struct OpenFile {
    int fd;
    ~OpenFile() { ::close(fd); }
};
}  // namespace

PatternCount CountPatterns(const std::vector<uint8_t>& module) {
    // The player goes from each position to the next, following jumps; past
    // position 50, or on a jump chain that loops, back to position 0.
    auto resolve = [&module](int pos) {
        for (int hops = 0; hops < fm::PositionCount; ++hops) {
            uint8_t entry = module[fm::OrderListOffset + pos];
            if (entry <= fm::OrderLastPattern) return pos;
            pos = entry <= fm::OrderLastJump ? entry - fm::OrderJumpBase : 0;
        }
        return -1;
    };
    std::set<int> patterns;
    std::set<int> visited;
    for (int pos = resolve(0); pos >= 0 && visited.insert(pos).second;) {
        patterns.insert(module[fm::OrderListOffset + pos]);
        int next = resolve(pos + 1 < fm::PositionCount ? pos + 1 : 0);
        pos = next >= 0 ? next : resolve(0);
    }
    PatternCount count;
    count.played = int(patterns.size());
    for (int pattern : patterns)
        if (fm::PatternsOffset + size_t(pattern + 1) * fm::PatternBytes > module.size()) ++count.missing;
    return count;
}

base::Result<std::vector<uint8_t>> LoadModuleFile(const std::string& path) {
    // Opened without waiting: a FIFO's open would wait for a writer as long as
    // there is none, deaf to Ctrl-C. What is not a plain file is then refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return base::Failure("cannot read " + path + ": " + std::strerror(errno));
    const OpenFile file{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return base::Failure("cannot read " + path + ": " + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return base::Failure("cannot read " + path + ": it is a folder");
    if (!S_ISREG(st.st_mode))
        return base::Failure("cannot read " + path + ": not a plain file (a device, a FIFO or a socket)");
    std::vector<uint8_t> bytes;
    uint8_t block[4096];
    // One byte past the limit is enough to know the file is too large.
    while (bytes.size() <= ModuleMaxBytes) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return base::Failure("cannot read " + path + ": " + std::strerror(errno));
        if (got == 0) break;
        bytes.insert(bytes.end(), block, block + got);
    }
    const std::string not_one = path + " is not a song module: ";
    if (bytes.size() > ModuleMaxBytes)
        return base::Failure(not_one + "larger than " + std::to_string(ModuleMaxBytes) + " bytes");
    if (bytes.size() < ModuleMinBytes)
        return base::Failure(not_one + std::to_string(bytes.size()) +
                             " bytes, too short for the instrument bank and order list (" +
                             std::to_string(ModuleMinBytes) + " bytes)");
    if (bytes.size() == ModuleMinBytes)
        return base::Failure(not_one + "the instrument bank and order list, but no pattern data");
    if (!fm::ModulePlayable(bytes.data(), ModuleLength(bytes)))
        return base::Failure(not_one + "no playable position (from position 0 its order list leads only to jumps)");
    return bytes;
}

}  // namespace app
