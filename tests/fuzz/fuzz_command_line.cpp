// libFuzzer entry: the command lines of the three programs. The first byte picks
// the program, the rest are its arguments, separated by zero bytes. Each is read
// as the program reads it, output checks included, in a folder of this process's
// own: a '/' in an argument becomes '_', so every path the fuzzer names lies in
// that folder. Whatever the words, the outcome is the run going ahead, --help, or
// one line naming the problem with exit code 2, and no file is left behind.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/common_options.h"
#include "base/messages.h"
#include "app/hscplay/hscplay_options.h"
#include "app/sphereintro_options.h"
#include "app/titlecard_options.h"
#include "titlecard/song_module.h"

namespace {

constexpr size_t MaxArguments = 32;

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) names.push_back(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The folder each command line is read in: a module to play, an existing
// output, and nothing else. The fuzzer's own files are read and written from its
// working folder, so each input enters the sandbox and leaves it again.
struct Sandbox {
    std::string folder;
    std::vector<std::string> names;
    int home = -1;
    Sandbox() {
        const char* tmp = std::getenv("TMPDIR");
        folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fuzz_command_line.XXXXXX";
        home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (home < 0 || ::mkdtemp(folder.data()) == nullptr) std::abort();
        Write("song.hsc", SongModule, sizeof SongModule);
        Write("old.txt", reinterpret_cast<const uint8_t*>("old\n"), 4);
        names = FolderNames(folder);
    }
    ~Sandbox() {
        for (const std::string& name : FolderNames(folder))
            if (name != "." && name != "..") ::unlink((folder + "/" + name).c_str());
        ::rmdir(folder.c_str());
    }
    void Enter() const {
        if (::chdir(folder.c_str()) != 0) std::abort();
    }
    void Leave() const {
        if (::fchdir(home) != 0) std::abort();
    }
    void Write(const char* name, const uint8_t* bytes, size_t size) const {
        std::FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes, 1, size, file) != size || std::fclose(file) != 0) std::abort();
    }
};

std::vector<std::string> Arguments(const uint8_t* data, size_t size) {
    std::vector<std::string> words(1);
    for (size_t i = 0; i < size && words.size() <= MaxArguments; ++i) {
        if (data[i] == 0) {
            words.emplace_back();
            continue;
        }
        words.back() += data[i] == '/' ? '_' : char(data[i]);
    }
    return words;
}

base::ParseOutcome Parse(uint8_t program, std::vector<char*>& argv) {
    int argc = int(argv.size()) - 1;
    switch (program % 3) {
        case 0: {
            CLI::App app{"", "sphereintro"};
            app::ShowRun run;
            return app::ParseIntroOptions(app, run, argc, argv.data());
        }
        case 1: {
            CLI::App app{"", "titlecard"};
            app::TitleCardOptions options;
            return app::ParseTitleCardOptions(app, options, argc, argv.data());
        }
        default: {
            CLI::App app{"", "hscplay"};
            app::HscplayCommandLine line;
            return app::ParseHscplayCommandLine(app, argc, argv.data(), &line);
        }
    }
}

void Check(bool holds, const char* what, const base::ParseOutcome& outcome) {
    if (holds) return;
    std::fprintf(stderr, "%s: %s%s\n", what, outcome.text.c_str(), outcome.problem.problem().c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Sandbox sandbox;
    if (size == 0) return 0;
    std::vector<std::string> words = Arguments(data + 1, size - 1);
    std::vector<char*> argv{const_cast<char*>("program")};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    sandbox.Enter();
    base::ParseOutcome outcome = Parse(data[0], argv);
    sandbox.Leave();
    if (!outcome.run && !outcome.problem.ok()) {
        const std::string line = base::OneLine(outcome.problem.problem());
        Check(!line.empty() && line.find('\n') == std::string::npos, "a problem is one line", outcome);
        Check(outcome.text.empty(), "a refused command line prints nothing on stdout", outcome);
    }
    Check(FolderNames(sandbox.folder) == sandbox.names, "reading a command line leaves no file behind", outcome);
    return 0;
}
