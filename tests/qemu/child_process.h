// A program a test starts (an emulator, an X server's client), its output in a
// file, stopped by its PID: killed when the test lets go of it, or when its time
// limit has passed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class ChildProcess {
public:
    // `env_changes` as for RunProgram: "NAME" removes a variable, "NAME=VALUE" sets it.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env_changes,
                 const std::string& log_path, std::chrono::seconds time_limit);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Whether it still runs; one past its time limit is killed first.
    bool Running();
    // Waits up to `limit` (and never past the time limit) for the program to end.
    bool WaitForExit(std::chrono::milliseconds limit);
    // The exit code once it has ended by itself; -1 when killed or still running.
    int exit_code() const { return exit_code_; }
    bool timed_out() const { return timed_out_; }
    void Kill();

private:
    pid_t pid_ = 0;
    bool ended_ = false;
    bool timed_out_ = false;
    bool killed_ = false;
    int exit_code_ = -1;
    std::chrono::steady_clock::time_point deadline_;
};
