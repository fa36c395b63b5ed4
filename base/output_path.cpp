#include "base/output_path.h"

#include <sys/stat.h>

#include <utility>

#include "base/atomic_file.h"
#include "base/output_target.h"

namespace base {

Status CheckOutputPath(const std::string& path) {
    AtomicFile trial;
    return trial.Open(path);  // the trial's temporary goes with it
}

Status CheckDistinctOutputs(const std::vector<std::string>& paths, const std::string& input) {
    std::vector<std::pair<OutputIdentity, const std::string*>> seen;
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        Result<OutputIdentity> identity = IdentifyOutput(path);
        if (!identity) return identity.status();
        for (const auto& [other, other_path] : seen)
            if (other == *identity)
                return Failure(*other_path + " and " + path + " are the same file: two options cannot both write it");
        seen.emplace_back(*identity, &path);
    }
    struct stat in {};
    if (!input.empty() && ::stat(input.c_str(), &in) == 0)
        for (const auto& [identity, path] : seen)
            if (identity == OutputIdentity{in.st_dev, in.st_ino, ""})
                return Failure(*path + " is " + input + ", which is read: give the output another name");
    return {};
}

}  // namespace base
