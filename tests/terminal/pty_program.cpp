#include "tests/terminal/pty_program.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <thread>

#include "tests/support/child_environment.h"


PtyProgram::PtyProgram(const std::string& program, const std::vector<std::string>& args, int rows, int columns,
                       const std::vector<std::string>& env_changes) {
    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<std::string> env_text = ChangedEnvironment(env_changes);
    std::vector<char*> argv = ExecPointers(argv_text), env = ExecPointers(env_text);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        // A crash the test provokes leaves no core file; signals act as in a fresh shell.
        rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(s, SIG_DFL);
        ::execve(program.c_str(), argv.data(), env.data());
        ::_exit(127);
    }
}

PtyProgram::~PtyProgram() {
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
}

PtyProgram::Read PtyProgram::ReadSome(std::chrono::milliseconds wait) {
    pollfd readable{master_, POLLIN, 0};
    if (::poll(&readable, 1, int(wait.count())) <= 0) return Read::Nothing;
    char buffer[4096];
    ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count <= 0) return Read::Closed;  // EIO: every writer of the terminal is gone
    output_.append(buffer, size_t(count));
    return Read::Some;
}

bool PtyProgram::WaitFor(const std::string& text, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (output_.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end || ReadSome(std::chrono::milliseconds(50)) == Read::Closed)
            return false;
    }
    return true;
}

void PtyProgram::Type(const std::string& bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }

void PtyProgram::Resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the program
}

void PtyProgram::Signal(int signal_number) { ::kill(pid_, signal_number); }

int PtyProgram::Wait(std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (!reaped_) {
        bool open = ReadSome(std::chrono::milliseconds(20)) != Read::Closed;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            reaped_ = true;
            while (ReadSome(std::chrono::milliseconds(20)) == Read::Some) {}
        } else if (!open) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!reaped_ && std::chrono::steady_clock::now() > end) ::kill(pid_, SIGKILL);
    }
    return status;
}

termios PtyProgram::Modes() const {
    termios modes{};
    ::tcgetattr(master_, &modes);
    return modes;
}
