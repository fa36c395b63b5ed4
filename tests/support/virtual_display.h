// An X server of the test's own (Xvfb) for the programs' windows.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// An Xvfb on the first free display number; it says which on a pipe (-displayfd).
class VirtualDisplay {
public:
    // `screen`: WIDTHxHEIGHTxDEPTH.
    explicit VirtualDisplay(const std::string& screen = "1024x768x24") {
        int pipe_fds[2];
        if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::pipe2(pipe_fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // -noreset: a server that resets as its last client leaves can refuse the next one.
        std::vector<std::string> args{"/usr/bin/Xvfb", "-displayfd", "3", "-nolisten", "tcp",
                                      "-noreset",      "-screen",    "0", screen};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        bool started = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe_fds[1]);
        std::string number;
        char c;
        while (started && ::read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipe_fds[0]);
        if (!started) pid_ = 0;
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualDisplay() { Stop(); }
    // Stops the server (by its PID), as a session that ends or a crash takes it away.
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    // Empty when no server could be started.
    const std::string& name() const { return display_; }

    // The changes to a program's environment (for RunProgram) that put its window
    // on this display, with a sound device that plays nowhere. The X and GL
    // libraries keep some allocations to the process's end, which a sanitizer
    // build would report as leaks of the program.
    std::vector<std::string> Environment() const {
        return {"DISPLAY=" + display_, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy",
                "ASAN_OPTIONS=detect_leaks=0"};
    }

private:
    pid_t pid_ = 0;
    std::string display_;
};
