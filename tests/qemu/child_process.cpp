#include "tests/qemu/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <sys/wait.h>

#include <thread>

#include "tests/support/child_environment.h"

// fork and exec rather than posix_spawn: the child asks to be killed when the
// test's process ends, so a test stopped by its time limit leaves no emulator.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env_changes,
                           const std::string& log_path, std::chrono::seconds time_limit)
    : deadline_(std::chrono::steady_clock::now() + time_limit) {
    std::vector<std::string> args = argv;
    std::vector<std::string> env = ChangedEnvironment(env_changes);
    std::vector<char*> arg_pointers = ExecPointers(args), env_pointers = ExecPointers(env);
    int log = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        dup2(nothing, 0);
        dup2(log, 1);
        dup2(log, 2);
        execve(arg_pointers[0], arg_pointers.data(), env_pointers.data());
        _exit(127);
    }
    close(log);
    close(nothing);
    pid_ = pid > 0 ? pid : 0;
}

ChildProcess::~ChildProcess() { Kill(); }

bool ChildProcess::Running() {
    if (!started() || ended_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        if (WIFEXITED(status)) exit_code_ = WEXITSTATUS(status);
        return false;
    }
    if (std::chrono::steady_clock::now() > deadline_) {
        timed_out_ = true;
        Kill();
        return false;
    }
    return true;
}

bool ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    auto give_up = std::chrono::steady_clock::now() + limit;
    while (Running() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return started() && ended_ && !killed_;
}

void ChildProcess::Kill() {
    if (!started() || ended_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    ended_ = true;
    killed_ = true;
}
