// Runs a program of the build as a user would and collects what it printed.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct RunResult {
    int exit_code = -1;   // -1: did not start or did not exit normally
    int end_signal = 0;   // the signal that ended the program, 0 if none did
    long max_rss_kb = 0;  // the most memory the program held at once
    std::string out;
    std::string err;
};

// `env_changes` alter the child's environment: "NAME" removes the variable,
// "NAME=VALUE" sets it. The child starts in `working_folder` when one is given,
// else in this process's.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env_changes = {}, const std::string& working_folder = "");

// Starts the program, waits until a file whose name holds `marker` appears in
// `folder` and stays (the program is then well under way), sends it `signal_number` and
// collects the result. Gives up, killing the program, if no such file appears
// within thirty seconds; exit_code is then -1.
RunResult StopProgramWhenFileAppears(const std::string& program, const std::vector<std::string>& args,
                                     const std::string& folder, const std::string& marker, int signal_number);

// Starts the program, runs `meanwhile` while it runs, then waits for its end. A
// program still running ten seconds after `meanwhile` returned is killed; its
// exit_code is then -1.
RunResult RunProgramAlongside(const std::string& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& env_changes, const std::function<void()>& meanwhile);
// The same, with the program's process id handed to `meanwhile` (to signal it),
// and `end_limit_seconds` for it to end after that.
RunResult RunProgramAlongside(const std::string& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& env_changes,
                              const std::function<void(pid_t pid)>& meanwhile, int end_limit_seconds = 10);

// What the host printed with LF line ends as a PC's DOS prints it, in CR LF.
std::string WithDosLineEnds(const std::string& text);

// The words of a command line written as one text, split at spaces. There is no
// quoting: a word cannot hold a space.
std::vector<std::string> SplitArguments(const std::string& command_line);
