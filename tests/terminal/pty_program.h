// A program of the build run on a pseudo-terminal of its own, as if started from a
// terminal window: the test reads what it draws, types keys, resizes the window and
// sends signals. A run that outlives its time limit is killed (by its PID).
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <vector>

class PtyProgram {
public:
    // Starts `program` with `args` on a terminal of `rows` x `columns`. `env_changes`
    // as for RunProgram: "NAME" removes a variable, "NAME=VALUE" sets it.
    PtyProgram(const std::string& program, const std::vector<std::string>& args, int rows, int columns,
               const std::vector<std::string>& env_changes = {});
    ~PtyProgram();
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    bool started() const { return pid_ > 0; }

    // Reads until `text` has appeared in the output (true) or `limit` passed (false).
    bool WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(20));
    void Type(const std::string& bytes);
    void Resize(int rows, int columns);
    void Signal(int signal_number);

    // Reads to the end and waits for the program's end (killing it after `limit`);
    // the wait status, as waitpid gives it.
    int Wait(std::chrono::milliseconds limit = std::chrono::seconds(20));

    // The terminal's settings as they stand (after Wait: as the program left them).
    termios Modes() const;
    const std::string& output() const { return output_; }

private:
    enum class Read { Some, Nothing, Closed };
    Read ReadSome(std::chrono::milliseconds wait);

    pid_t pid_ = -1;
    int master_ = -1;
    bool reaped_ = false;
    std::string output_;
};
