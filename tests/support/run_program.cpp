#include "tests/support/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>

#include "tests/support/child_environment.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace {

// A started child whose stdout and stderr go to files in a folder of their own.
struct Child {
    TempFolder io;
    pid_t pid = 0;
    bool started = false;

    Child(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env_changes,
          const std::string& working_folder = "") {
        std::string out_path = io / "out", err_path = io / "err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!working_folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
        std::vector<std::string> env_text = ChangedEnvironment(env_changes);
        std::vector<char*> env = ExecPointers(env_text);
        std::vector<std::string> argv_text{program};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<char*> argv = ExecPointers(argv_text);
        // A shell that started the tests in the background ignores Ctrl-C; the child
        // gets the signals' default actions, as a program started from a terminal does.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        sigaddset(&defaults, SIGHUP);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        started = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), env.data()) == 0;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    RunResult Wait() {
        RunResult result;
        if (started) {
            int status = 0;
            rusage usage{};
            wait4(pid, &status, 0, &usage);
            result.max_rss_kb = usage.ru_maxrss;
            if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) result.end_signal = WTERMSIG(status);
        }
        result.out = ReadFile(io / "out");
        result.err = ReadFile(io / "err");
        return result;
    }
};

bool FolderHolds(const std::string& folder, const std::string& marker) {
    for (const std::string& name : ListFolder(folder))
        if (name.find(marker) != std::string::npos) return true;
    return false;
}

}  // namespace

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env_changes, const std::string& working_folder) {
    return Child(program, args, env_changes, working_folder).Wait();
}

RunResult StopProgramWhenFileAppears(const std::string& program, const std::vector<std::string>& args,
                                     const std::string& folder, const std::string& marker, int signal_number) {
    Child child(program, args, {});
    if (!child.started) return {};
    // The up-front check of an output creates its temporary file and removes it at
    // once; the run's own stays. The file must be there twice, 100 ms apart.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool appeared = false;
    while (!appeared && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!FolderHolds(folder, marker)) continue;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        appeared = FolderHolds(folder, marker);
    }
    kill(child.pid, appeared ? signal_number : SIGKILL);
    RunResult result = child.Wait();
    if (!appeared) result.exit_code = -1;
    return result;
}

RunResult RunProgramAlongside(const std::string& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& env_changes, const std::function<void()>& meanwhile) {
    return RunProgramAlongside(program, args, env_changes, [&meanwhile](pid_t) { meanwhile(); });
}

RunResult RunProgramAlongside(const std::string& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& env_changes,
                              const std::function<void(pid_t pid)>& meanwhile, int end_limit_seconds) {
    Child child(program, args, env_changes);
    if (!child.started) return {};
    meanwhile(child.pid);
    // A program that hangs past the limit after that is killed and fails the test.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(end_limit_seconds);
    siginfo_t info{};
    while (std::chrono::steady_clock::now() < give_up) {
        info.si_pid = 0;
        if (waitid(P_PID, id_t(child.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    bool ended = info.si_pid != 0;
    if (!ended) kill(child.pid, SIGKILL);
    RunResult result = child.Wait();
    if (!ended) result.exit_code = -1;
    return result;
}

std::string WithDosLineEnds(const std::string& text) {
    std::string dos;
    for (char c : text) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return dos;
}

std::vector<std::string> SplitArguments(const std::string& command_line) {
    std::vector<std::string> words;
    std::istringstream text(command_line);
    for (std::string word; text >> word;) words.push_back(word);
    return words;
}
