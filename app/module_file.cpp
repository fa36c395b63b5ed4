#include "app/module_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include "hw/fm/hsc_player.h"

namespace app {

namespace {
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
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
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return base::Failure("cannot read " + path + ": " + std::strerror(errno));
    std::vector<uint8_t> bytes;
    uint8_t block[4096];
    size_t got;
    // One byte past the limit is enough to know the file is too large.
    while (bytes.size() <= ModuleMaxBytes && (got = std::fread(block, 1, sizeof block, file.get())) > 0) {
        bytes.insert(bytes.end(), block, block + got);
    }
    if (std::ferror(file.get())) return base::Failure("cannot read " + path + ": " + std::strerror(errno));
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
