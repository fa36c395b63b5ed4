#include "base/output_path.h"

#include "base/atomic_file.h"

namespace base {

bool CheckOutputPath(const std::string& path, std::string* problem) {
    AtomicFile trial;
    return trial.Open(path, problem);  // the trial's temporary goes with it
}

}  // namespace base
